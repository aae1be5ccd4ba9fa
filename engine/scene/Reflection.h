#pragma once
// A small reflection table per component type: its registered name, how to create it, and its
// editor-set fields. The scene and template loader fills fields from JSON through it, and
// Instantiate copies them (remapping references inside the cloned hierarchy). Fields:
// numbers, bools, text, enums, vectors, quaternions, colours, lists, nested structs (with a
// static Reflect), AssetPath, and Ref<> to objects of the same file or to templates.
//
//   class Spinner : public Engine::Behaviour {
//   public:
//       static void Reflect(Engine::FieldList& f) { f.Field("m_speed", &Spinner::m_speed); }
//       float m_speed = 90.f;
//   };
//   ENGINE_REGISTER_COMPONENT(Spinner, "Spinner");

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {

using Json = nlohmann::ordered_json;

/// Path of an asset under assets/ (sounds, meshes, textures...), resolved by its user.
struct AssetPath {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const AssetPath&) const = default;
};

/// State of one file being loaded: object ids, deferred reference fixes and problems found.
class LoadContext {
public:
    explicit LoadContext(std::string file) : m_file(std::move(file)) {}
    const std::string& file() const { return m_file; }
    /// Records a problem at `path` inside the file; each is reported once, with file and path.
    void Report(const std::string& path, const std::string& message);
    const std::vector<std::string>& problems() const { return m_problems; }
    /// Asset paths the file's fields named, in the order read (so sounds can load ahead).
    void NoteAsset(const std::string& assetPath) { m_assets.push_back(assetPath); }
    const std::vector<std::string>& assets() const { return m_assets; }

    void RegisterId(long long id, Object* object, const std::string& path);
    Object* FindId(long long id) const;
    void Defer(std::function<void()> fix) { m_deferred.push_back(std::move(fix)); }
    void RunDeferred();
    /// The prototype root of a template (loading it when needed); null when missing.
    GameObject* Template(const std::string& resourcePath, const std::string& path);

private:
    std::string m_file;
    std::vector<std::string> m_problems;
    std::vector<std::string> m_assets;
    std::unordered_map<long long, Object*> m_ids;
    std::vector<std::function<void()>> m_deferred;
};

/// Maps originals to their clones while a hierarchy is copied.
class CloneContext {
public:
    void Map(const Object* original, Object* clone) { m_map[original] = clone; }
    /// The clone of `original` when it was part of the copy, else `original` itself.
    Object* Remap(Object* original) const {
        auto it = m_map.find(original);
        return it == m_map.end() ? original : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> m_map;
};

template <class T, class Enable = void>
struct FieldCodec;
class FieldList;

namespace detail {
template <class T>
concept HasReflect = requires(FieldList& f) {
    T::Reflect(f);
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
std::string JsonKind(const Json& j);
}  // namespace detail

/// One reflected field, type-erased over its owner.
struct FieldEntry {
    std::string name;
    std::function<void(void* owner, const Json& value, LoadContext& ctx, const std::string& path)>
        read;
    std::function<void(void* dst, const void* src, CloneContext& ctx)> copy;
};

/// Collects the fields of a class (and, through its Reflect calling its base's, of its bases).
class FieldList {
public:
    template <class C, class F>
    FieldList& Field(const char* name, F C::*member) {
        FieldEntry e;
        e.name = name;
        e.read = [member](void* owner, const Json& value, LoadContext& ctx,
                          const std::string& path) {
            FieldCodec<F>::Read(Owner<C>(owner)->*member, value, ctx, path);
        };
        e.copy = [member](void* dst, const void* src, CloneContext& ctx) {
            FieldCodec<F>::Copy(Owner<C>(dst)->*member, Owner<C>(const_cast<void*>(src))->*member,
                                ctx);
        };
        m_entries.push_back(std::move(e));
        return *this;
    }
    const std::vector<FieldEntry>& entries() const { return m_entries; }

    /// Owners of component fields are passed as `Component*` (so that a field declared in a
    /// base class is reached with the right pointer adjustment); owners of records as
    /// themselves.
    template <class C>
    static C* Owner(void* owner) {
        if constexpr (std::is_base_of_v<Component, C>) {
            return static_cast<C*>(static_cast<Component*>(owner));
        } else {
            return static_cast<C*>(owner);
        }
    }

private:
    std::vector<FieldEntry> m_entries;
};

/// A registered component type.
struct ComponentType {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    // Each entry takes the component as `Component*` passed through `void*`.
    std::vector<FieldEntry> fields;
};

class ComponentRegistry {
public:
    static void Register(ComponentType type);
    /// By registered name; null when unknown.
    static const ComponentType* Find(const std::string& name);
    static const ComponentType* Find(std::type_index type);
    /// Creates a component of the same dynamic type as `c` (for cloning); null if unregistered.
    static std::unique_ptr<Component> CreateLike(const Component& c);
    static void RegisterFactory(std::type_index type,
                                std::function<std::unique_ptr<Component>()> create);
};

template <class T>
struct ComponentRegistration {
    explicit ComponentRegistration(const char* name) {
        ComponentType t;
        t.name = name;
        t.type = typeid(T);
        t.create = [] { return std::make_unique<T>(); };
        if constexpr (detail::HasReflect<T>) {
            FieldList list;
            T::Reflect(list);
            t.fields = list.entries();
        }
        ComponentRegistry::Register(std::move(t));
    }
};

#define ENGINE_REGISTER_COMPONENT_CAT2(a, b) a##b
#define ENGINE_REGISTER_COMPONENT_CAT(a, b) ENGINE_REGISTER_COMPONENT_CAT2(a, b)
/// Registers a component type under the name scene files use. Put it in the type's .cpp.
#define ENGINE_REGISTER_COMPONENT(Type, Name)                                         \
    static const ::Engine::ComponentRegistration<Type> ENGINE_REGISTER_COMPONENT_CAT( \
        s_componentRegistration_, __LINE__)(Name)

// --- Codecs --------------------------------------------------------------------------------

void ReadFloatArray(const Json& j, float* out, int n, LoadContext& ctx, const std::string& path,
                    const char* what);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> {
    static void Read(T& dst, const Json& j, LoadContext& ctx, const std::string& path) {
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean())
                dst = j.get<bool>();
            else if (j.is_number_integer())
                dst = j.get<long long>() != 0;
            else
                ctx.Report(path, "expected a bool, found " + detail::JsonKind(j));
        } else if constexpr (std::is_enum_v<T>) {
            if (j.is_number_integer())
                dst = static_cast<T>(j.get<long long>());
            else
                ctx.Report(path, "expected an enum number, found " + detail::JsonKind(j));
        } else if constexpr (std::is_integral_v<T>) {
            if (j.is_number_integer())
                dst = static_cast<T>(j.get<long long>());
            else if (j.is_boolean())
                dst = j.get<bool>() ? 1 : 0;
            else
                ctx.Report(path, "expected an integer, found " + detail::JsonKind(j));
        } else {
            if (j.is_number())
                dst = static_cast<T>(j.get<double>());
            else
                ctx.Report(path, "expected a number, found " + detail::JsonKind(j));
        }
    }
    static void Copy(T& dst, const T& src, CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& dst, const Json& j, LoadContext& ctx, const std::string& path) {
        if (j.is_string())
            dst = j.get<std::string>();
        else if (j.is_null())
            dst.clear();
        else
            ctx.Report(path, "expected text, found " + detail::JsonKind(j));
    }
    static void Copy(std::string& dst, const std::string& src, CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<AssetPath> {
    static void Read(AssetPath& dst, const Json& j, LoadContext& ctx, const std::string& path);
    static void Copy(AssetPath& dst, const AssetPath& src, CloneContext&) { dst = src; }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Read(V& dst, const Json& j, LoadContext& ctx, const std::string& path) {
        ReadFloatArray(j, &dst[0], N, ctx, path, "vector");
    }
    static void Copy(V& dst, const V& src, CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<glm::quat> {
    /// [x, y, z] Euler degrees or [x, y, z, w].
    static void Read(glm::quat& dst, const Json& j, LoadContext& ctx, const std::string& path);
    static void Copy(glm::quat& dst, const glm::quat& src, CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<Color> {
    /// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static void Read(Color& dst, const Json& j, LoadContext& ctx, const std::string& path);
    static void Copy(Color& dst, const Color& src, CloneContext&) { dst = src; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& dst, const Json& j, LoadContext& ctx,
                     const std::string& path) {
        if (!j.is_array()) {
            ctx.Report(path, "expected a list, found " + detail::JsonKind(j));
            return;
        }
        // Elements hold references that are fixed after the whole file is read, so the list
        // must not reallocate after this point.
        dst.clear();
        dst.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            FieldCodec<T>::Read(dst[i], j[i], ctx, path + "[" + std::to_string(i) + "]");
        }
    }
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, CloneContext& ctx) {
        dst.clear();
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) FieldCodec<T>::Copy(dst[i], src[i], ctx);
    }
};

/// Resolves a reference value ({"ref": id} or {"template": path}) to an object; null on error.
Object* ResolveReference(const Json& j, LoadContext& ctx, const std::string& path);
/// Adapts a resolved object to the wanted type: a GameObject stands for its component of that
/// type, a component for its GameObject or Transform. Null when it has none.
template <class T>
T* AdaptReference(Object* o);

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& dst, const Json& j, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            dst = nullptr;
            return;
        }
        Ref<T>* target = &dst;
        Json copy = j;
        // Ids may name objects that appear later in the file: resolve once all exist.
        ctx.Defer([target, copy, &ctx, path] {
            Object* o = ResolveReference(copy, ctx, path);
            if (!o) return;
            T* adapted = AdaptReference<T>(o);
            if (!adapted) {
                ctx.Report(path, "the referenced object has no component of the field's type");
                return;
            }
            *target = adapted;
        });
    }
    static void Copy(Ref<T>& dst, const Ref<T>& src, CloneContext& ctx) {
        T* original = src.Get();
        dst = original ? static_cast<T*>(ctx.Remap(original)) : nullptr;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<detail::HasReflect<T> && !std::is_base_of_v<Component, T>>> {
    static const std::vector<FieldEntry>& Fields() {
        static const std::vector<FieldEntry> fields = [] {
            FieldList list;
            T::Reflect(list);
            return list.entries();
        }();
        return fields;
    }
    static void Read(T& dst, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!j.is_object()) {
            ctx.Report(path, "expected a record, found " + detail::JsonKind(j));
            return;
        }
        for (const FieldEntry& f : Fields()) {
            auto it = j.find(f.name);
            if (it != j.end()) f.read(&dst, *it, ctx, path + "." + f.name);
        }
    }
    static void Copy(T& dst, const T& src, CloneContext& ctx) {
        for (const FieldEntry& f : Fields()) f.copy(&dst, &src, ctx);
    }
};

}  // namespace Engine

#include "engine/scene/GameObject.h"

namespace Engine {
template <class T>
T* AdaptReference(Object* o) {
    if (auto* direct = dynamic_cast<T*>(o)) return direct;
    GameObject* go = dynamic_cast<GameObject*>(o);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
    }
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return go;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        return go->GetComponent<T>();
    } else {
        return nullptr;
    }
}
}  // namespace Engine
