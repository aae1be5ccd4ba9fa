/*
 * Keeps the process-wide table of component types and turns JSON values into fields while a scene
 * or template loads. Component types are looked up by name or by C++ type, and cloning uses the
 * same table to build an instance like a given one. The codecs report bad input through
 * LoadContext with the file and path and then carry on, so one load can collect many problems.
 * References are resolved against ids registered earlier in the load.
 */
#include "engine/scene/Reflection.h"

#include <cstdio>
#include <mutex>

#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {
// byName holds the full type records, and nameOf leads from a C++ type to its key there. creators
// is filled by Register and RegisterFactory, factories by AddComponent's automatic registration,
// which supplies neither a name nor fields.
struct Registry {
    std::unordered_map<std::string, ComponentType> byName;
    std::unordered_map<std::type_index, std::string> nameOf;
    std::unordered_map<std::type_index, std::unique_ptr<Component> (*)()> factories;
    std::unordered_map<std::type_index, std::function<std::unique_ptr<Component>()>> creators;
};
Registry& TheRegistry() {
    // Built on the first call, so registrations that run during static initialisation in other
    // source files find a constructed table whatever their order.
    static Registry s_registry;
    return s_registry;
}
}  // namespace

namespace detail {
// The results carry their article because they end messages such as "expected an asset path, found
// a list".
std::string JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "a record";
        default:
            return "an unsupported value";
    }
}

void RegisterComponentFactory(std::type_index type, std::unique_ptr<Component> (*create)()) {
    // emplace keeps an existing entry, so registering a type again changes nothing.
    TheRegistry().factories.emplace(type, create);
}
}  // namespace detail

void ComponentRegistry::Register(ComponentType type) {
    Registry& r = TheRegistry();
    if (r.byName.count(type.name)) {
        Log::Error("component type name '" + type.name + "' registered twice; the first stays");
        return;
    }
    // These two copies must come before the record is moved into byName below. If one C++ type is
    // registered under two names, both names can be found, but lookup by type keeps giving the
    // first.
    r.nameOf.emplace(type.type, type.name);
    r.creators.emplace(type.type, type.create);
    r.byName.emplace(type.name, std::move(type));
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    Registry& r = TheRegistry();
    auto it = r.byName.find(name);
    // Map elements keep their address when the table grows, so the returned pointer stays valid
    // through later registrations.
    return it == r.byName.end() ? nullptr : &it->second;
}

// Goes through the name, so a type that has just a factory yields null here although CreateLike
// can build it.
const ComponentType* ComponentRegistry::Find(std::type_index type) {
    Registry& r = TheRegistry();
    auto it = r.nameOf.find(type);
    return it == r.nameOf.end() ? nullptr : Find(it->second);
}

std::unique_ptr<Component> ComponentRegistry::CreateLike(const Component& c) {
    Registry& r = TheRegistry();
    // typeid on the reference gives the dynamic type, so a component passed as its base still gets
    // its own maker. Explicitly registered creators win over automatic factories.
    const std::type_index type(typeid(c));
    if (auto it = r.creators.find(type); it != r.creators.end()) return it->second();
    if (auto it = r.factories.find(type); it != r.factories.end()) return it->second();
    return nullptr;
}

void ComponentRegistry::RegisterFactory(std::type_index type,
                                        std::function<std::unique_ptr<Component>()> create) {
    // Makes the type constructible by CreateLike without giving it a name or fields; a creator
    // already present stays.
    TheRegistry().creators.emplace(type, std::move(create));
}

// --- LoadContext --------------------------------------------------------------------------

void LoadContext::Report(const std::string& path, const std::string& message) {
    const std::string line = m_file + ": " + path + ": " + message;
    // The same problem at the same path is listed once, even if a value is read repeatedly.
    for (const auto& p : m_problems) {
        if (p == line) return;
    }
    m_problems.push_back(line);
}

void LoadContext::RegisterId(long long id, Object* object, const std::string& path) {
    // On a duplicate the first object keeps the id, so references go on resolving to it.
    if (!m_ids.emplace(id, object).second)
        Report(path, "id " + std::to_string(id) + " is used twice");
}

Object* LoadContext::FindId(long long id) const {
    auto it = m_ids.find(id);
    return it == m_ids.end() ? nullptr : it->second;
}

void LoadContext::RunDeferred() {
    // Fixes may add fixes (a template loaded on demand has its own context, so not here).
    for (std::size_t i = 0; i < m_deferred.size(); ++i) m_deferred[i]();
    m_deferred.clear();
}

// A failed load is reported at the path of the referring field, and the caller still receives
// null.
GameObject* LoadContext::Template(const std::string& resourcePath, const std::string& path) {
    GameObject* t = Resources::LoadTemplate(resourcePath);
    if (!t) Report(path, "template '" + resourcePath + "' is missing or malformed");
    return t;
}

// --- Codecs -------------------------------------------------------------------------------

void ReadFloatArray(const Json& j, float* out, int n, LoadContext& ctx, const std::string& path,
                    const char* what) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        ctx.Report(path, std::string("expected a ") + what + " of " + std::to_string(n) +
                             " numbers, found " + detail::JsonKind(j));
        return;
    }
    // Every element is checked before the first write, so bad input leaves out untouched: [1, "x",
    // 3] reports element 1 and does not store the 1.
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number()) {
            ctx.Report(path, std::string("element ") + std::to_string(i) + " of the " + what +
                                 " is not a number");
            return;
        }
    }
    for (int i = 0; i < n; ++i) out[i] = j[static_cast<std::size_t>(i)].get<float>();
}

// Text and {"asset": text} set the path and null clears it; any other value is reported and the
// old path stays. Empty paths are not noted as assets.
void FieldCodec<AssetPath>::Read(AssetPath& dst, const Json& j, LoadContext& ctx,
                                 const std::string& path) {
    if (j.is_string()) {
        dst.path = j.get<std::string>();
        if (!dst.path.empty()) ctx.NoteAsset(dst.path);
    } else if (j.is_object() && j.contains("asset") && j["asset"].is_string()) {
        dst.path = j["asset"].get<std::string>();
        if (!dst.path.empty()) ctx.NoteAsset(dst.path);
    } else if (j.is_null()) {
        dst.path.clear();
    } else {
        ctx.Report(path, "expected an asset path, found " + detail::JsonKind(j));
    }
}

void FieldCodec<glm::quat>::Read(glm::quat& dst, const Json& j, LoadContext& ctx,
                                 const std::string& path) {
    if (j.is_array() && j.size() == 3) {
        glm::vec3 e(0.f);
        ReadFloatArray(j, &e[0], 3, ctx, path, "rotation");
        dst = EulerToQuat(e);
    } else if (j.is_array() && j.size() == 4) {
        float v[4] = {0, 0, 0, 1};
        ReadFloatArray(j, v, 4, ctx, path, "rotation");
        // The JSON order is x, y, z, w, but this glm constructor takes w first.
        glm::quat q(v[3], v[0], v[1], v[2]);
        const float len = glm::length(q);
        // Scales to unit length, so [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1]. Near zero
        // the division would have no usable result, so dst keeps its value.
        if (len > 1e-6f)
            dst = q / len;
        else
            ctx.Report(path, "quaternion of zero length");
    } else {
        ctx.Report(path, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], found " +
                             detail::JsonKind(j));
    }
}

void FieldCodec<Color>::Read(Color& dst, const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // The preset 1 in the last place makes a three-element colour opaque.
        float v[4] = {1, 1, 1, 1};
        ReadFloatArray(j, v, static_cast<int>(j.size()), ctx, path, "colour");
        dst = Color(v[0], v[1], v[2], v[3]);
        return;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length tests are needed because sscanf ignores text after the last match. "#FF8000"
        // has 7 characters and gives 255, 128, 0, so about (1, 0.502, 0), with alpha left at 255,
        // which is 1.
        if ((s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
            (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4)) {
            dst = Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
            return;
        }
    }
    ctx.Report(path,
               "expected a colour [r, g, b(, a)] or \"#RRGGBB(AA)\", found " + detail::JsonKind(j));
}

// When both keys are present, "ref" wins over "template". JSON null is reported like any other
// wrong kind, so a caller that allows an empty reference has to handle it first.
Object* ResolveReference(const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_object() && j.contains("ref")) {
        const Json& id = j["ref"];
        // Signed and unsigned integers both pass; 3.0 is stored as a float and is refused.
        if (!id.is_number_integer()) {
            ctx.Report(path, "a reference id must be an integer");
            return nullptr;
        }
        // Finds just the ids registered so far, so a reference to something later in the file must
        // wait until that has been registered, for instance as a deferred fix.
        Object* o = ctx.FindId(id.get<long long>());
        if (!o)
            ctx.Report(path, "dangling reference: no object or component with id " +
                                 std::to_string(id.get<long long>()));
        return o;
    }
    if (j.is_object() && j.contains("template")) {
        if (!j["template"].is_string()) {
            ctx.Report(path, "a template reference must be a resource path");
            return nullptr;
        }
        return ctx.Template(j["template"].get<std::string>(), path);
    }
    ctx.Report(path, "expected a reference {\"ref\": id} or {\"template\": \"path\"}, found " +
                         detail::JsonKind(j));
    return nullptr;
}

}  // namespace Engine
