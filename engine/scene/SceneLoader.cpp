/*
 * Turns parsed JSON into game objects, for scenes and for templates that are cloned later. Build
 * opens a World batch, creates each object with its components and children by recursion, then
 * runs the deferred work and closes the batch. Bad data does not stop a build: problems gather in
 * the LoadContext with a path to the spot, and the caller logs them through ReportProblems.
 * Templates take the same route, but are parented under the World's prototype holder and
 * remembered in a cache tied to the current World.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/audio/AudioClip.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Engine {
namespace {

// Keys that BuildComponent handles itself. A component field with one of these names would never
// be read from a file.
const char* const RESERVED_COMPONENT_KEYS[] = {"type", "id", "enabled"};

bool IsReserved(const std::string& key) {
    for (const char* r : RESERVED_COMPONENT_KEYS) {
        if (key == r) return true;
    }
    return false;
}

// A missing key leaves that part of the transform as it is. Values are local, so the object must
// already have its parent.
void ReadPose(const Json& j, Transform* t, LoadContext& ctx, const std::string& path) {
    glm::vec3 v(0.f);
    if (auto it = j.find("position"); it != j.end()) {
        FieldCodec<glm::vec3>::Read(v, *it, ctx, path + ".position");
        t->SetLocalPosition(v);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        // The constructor takes w first, so this is the identity rotation.
        glm::quat q(1, 0, 0, 0);
        FieldCodec<glm::quat>::Read(q, *it, ctx, path + ".rotation");
        t->SetLocalRotation(q);
    }
    if (auto it = j.find("scale"); it != j.end()) {
        // v may still hold the position read above, so it is reset to the neutral scale before
        // reading.
        v = glm::vec3(1.f);
        FieldCodec<glm::vec3>::Read(v, *it, ctx, path + ".scale");
        t->SetLocalScale(v);
    }
}

// Adds one component to go. A wrong shape, a missing type or an unknown type is reported and skips
// just this component; the object and its other components are still built.
void BuildComponent(const Json& j, GameObject* go, LoadContext& ctx, const std::string& path) {
    if (!j.is_object()) {
        ctx.Report(path, "a component must be a record, found " + detail::JsonKind(j));
        return;
    }
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) {
        ctx.Report(path, "a component needs a \"type\" name");
        return;
    }
    const std::string typeName = typeIt->get<std::string>();
    const std::string here = path + "(" + typeName + ")";
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) {
        ctx.Report(here, "unknown component type '" + typeName + "'; skipped");
        return;
    }
    // Attached before its fields are read, so a bad or unknown field costs that field and not the
    // component.
    Component* c = go->AttachComponent(type->create());
    if (auto it = j.find("id"); it != j.end()) {
        if (it->is_number_integer())
            ctx.RegisterId(it->get<long long>(), c, here);
        else
            ctx.Report(here + ".id", "an id must be an integer");
    }
    if (auto it = j.find("enabled"); it != j.end()) {
        // Only a Behaviour can be switched on or off; for other components the key has no effect
        // and is not reported.
        if (auto* b = dynamic_cast<Behaviour*>(c); b && it->is_boolean())
            b->SetEnabled(it->get<bool>());
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (IsReserved(it.key())) continue;
        const FieldEntry* field = nullptr;
        for (const FieldEntry& f : type->fields) {
            if (f.name == it.key()) {
                field = &f;
                break;
            }
        }
        if (!field) {
            ctx.Report(here + "." + it.key(), "unknown field of " + typeName + "; ignored");
            continue;
        }
        field->read(static_cast<void*>(c), it.value(), ctx, here + "." + it.key());
    }
}

// Builds one object and, by recursion, everything below it. Returns null only when j is not a
// record; other problems are reported and the object is kept. It uses the World unchecked, so
// Build tests for one first.
GameObject* BuildObject(const Json& j, LoadContext& ctx, Scene* scene, Transform* parent,
                        const std::string& path) {
    if (!j.is_object()) {
        ctx.Report(path, "an object must be a record, found " + detail::JsonKind(j));
        return nullptr;
    }
    World* w = World::Current();
    std::string name = "GameObject";
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string())
            name = it->get<std::string>();
        else
            ctx.Report(path + ".name", "expected text");
    }
    // Paths grow with depth so that a report names the exact spot. The second component of the
    // first object, Door, gives objects[0]'Door'.components[1], and its third child starts with
    // objects[0]'Door'.children[2]/.
    const std::string here = path + "'" + name + "'";
    GameObject* go = w->NewGameObject(name, scene);
    if (parent) go->transform()->SetParent(parent, false);
    if (auto it = j.find("id"); it != j.end()) {
        if (it->is_number_integer())
            ctx.RegisterId(it->get<long long>(), go, here);
        else
            ctx.Report(here + ".id", "an id must be an integer");
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string())
            go->SetTag(it->get<std::string>());
        else
            ctx.Report(here + ".tag", "expected text");
    }
    if (auto it = j.find("layer"); it != j.end()) {
        // The range is tested on the wide integer before the cast; 4294967296 cast straight to a
        // 32-bit int would pass as layer 0.
        if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 31) {
            go->SetLayer(static_cast<int>(it->get<long long>()));
        } else {
            ctx.Report(here + ".layer", "expected a layer number 0-31");
        }
    }
    ReadPose(j, go->transform(), ctx, here);
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean())
            go->SetActive(it->get<bool>());
        else
            ctx.Report(here + ".active", "expected a bool");
    }
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            ctx.Report(here + ".components", "expected a list");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                BuildComponent((*it)[i], go, ctx, here + ".components[" + std::to_string(i) + "]");
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            ctx.Report(here + ".children", "expected a list");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                BuildObject((*it)[i], ctx, scene, go->transform(),
                            here + ".children[" + std::to_string(i) + "]/");
            }
        }
    }
    return go;
}

}  // namespace

bool SceneLoader::ParseFile(const std::string& text, Json& out, std::string& error) {
    try {
        // When parsing throws, the assignment does not happen and out keeps its earlier value.
        out = Json::parse(text);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// Without a current World this returns an empty list and reports nothing. After BeginBatch there
// is no early return, so each batch opened here is closed.
std::vector<GameObject*> SceneLoader::Build(const Json& doc, LoadContext& ctx, Scene* scene,
                                            Transform* parent) {
    std::vector<GameObject*> roots;
    World* w = World::Current();
    if (!w) return roots;
    w->BeginBatch();
    if (doc.is_object() && doc.contains("objects")) {
        // doc is const, and operator[] on a const record must not be given a missing key; the
        // contains test above guarantees it is there.
        const Json& list = doc["objects"];
        if (!list.is_array()) {
            ctx.Report("objects", "expected a list of objects");
        } else {
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (GameObject* go = BuildObject(list[i], ctx, scene, parent,
                                                 "objects[" + std::to_string(i) + "]")) {
                    roots.push_back(go);
                }
            }
        }
    } else if (doc.is_object()) {
        if (GameObject* go = BuildObject(doc, ctx, scene, parent, "")) roots.push_back(go);
    } else {
        ctx.Report("(top)", "expected a record with \"objects\"");
    }
    // Deferred work waits until the whole document is built and its ids are registered, so an
    // object may refer to one that comes later in the file. It runs before the batch ends.
    ctx.RunDeferred();
    w->EndBatch();
    // Sounds the file names decode on a worker now, so their first play does not.
    AudioClip::Preload(ctx.assets());
    return roots;
}

void SceneLoader::ReportProblems(const LoadContext& ctx) {
    for (const auto& p : ctx.problems()) Log::Error(p);
}

// --- Templates ----------------------------------------------------------------------------

namespace {
// A path in loaded has a built template, one in failed returns null without a new attempt, and one
// in loading is being built right now. For the last two only the presence of the key counts.
struct TemplateCache {
    std::unordered_map<std::string, Ref<GameObject>> loaded;
    std::unordered_map<std::string, bool> failed;
    std::unordered_map<std::string, bool> loading;
    World* world = nullptr;
};
TemplateCache& Cache() {
    static TemplateCache s_cache;
    World* w = World::Current();
    if (s_cache.world != w) {  // a new World starts with no templates
        s_cache.loaded.clear();
        s_cache.failed.clear();
        s_cache.loading.clear();
        s_cache.world = w;
    }
    return s_cache;
}
}  // namespace

// Builds a template on first request and returns the same object afterwards. The result is the
// shared prototype itself, not a clone, so changes to it show up for every later caller.
GameObject* Resources::LoadTemplate(const std::string& resourcePath) {
    World* w = World::Current();
    if (!w) return nullptr;
    TemplateCache& cache = Cache();
    if (auto it = cache.loaded.find(resourcePath); it != cache.loaded.end()) {
        // The Ref can come back empty, for instance when the template was destroyed. The stale
        // entry is then dropped and the file is loaded again.
        if (GameObject* go = it->second.Get()) return go;
        cache.loaded.erase(it);
    }
    if (cache.failed.count(resourcePath)) return nullptr;
    // Reached when building a template asks for the same path again, directly or through another
    // template. Returning null ends what would otherwise be endless recursion. The path is not
    // marked as failed, because the outer load may still succeed.
    if (cache.loading.count(resourcePath)) {
        Log::Error("template '" + resourcePath +
                   "' refers to itself through its references; the reference stays empty");
        return nullptr;
    }
    auto file = Assets::ResourceFile(resourcePath);
    if (!file) {
        Log::Error("template '" + resourcePath + "' is not among the resources (assets/Resources/" +
                   resourcePath + ".*)");
        cache.failed[resourcePath] = true;
        return nullptr;
    }
    auto text = Resources::LoadText(resourcePath);
    Json doc;
    std::string error;
    if (!text || !SceneLoader::ParseFile(*text, doc, error)) {
        Log::Error(file->generic_string() + ": not valid JSON: " + error);
        cache.failed[resourcePath] = true;
        return nullptr;
    }
    LoadContext ctx(file->generic_string());
    // The root object is moved, not copied, into the one-object document Build reads: a screen's
    // template is tens of kilobytes of JSON.
    Json wrapped = Json::object();
    // A reference into wrapped, so the pushes below fill the document that Build receives.
    Json& objects = wrapped["objects"] = Json::array();
    if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array()) {
        if (doc["objects"].size() != 1) {
            ctx.Report("objects", "a template holds exactly one root object");
            SceneLoader::ReportProblems(ctx);
            cache.failed[resourcePath] = true;
            return nullptr;
        }
        objects.push_back(std::move(doc["objects"][0]));
    } else {
        objects.push_back(std::move(doc));
    }
    // The mark must be set before Build and erased after it: left behind, it would make a later
    // reload of this path look like a self-reference.
    cache.loading[resourcePath] = true;
    std::vector<GameObject*> roots =
        SceneLoader::Build(wrapped, ctx, nullptr, w->PrototypeHolder()->transform());
    cache.loading.erase(resourcePath);
    SceneLoader::ReportProblems(ctx);
    // Problems inside the object do not count as failure; only a build that yields no root does.
    if (roots.empty()) {
        cache.failed[resourcePath] = true;
        return nullptr;
    }
    cache.loaded[resourcePath] = roots.front();
    return roots.front();
}

int Resources::UnloadUnusedAssets() {
    // Loaded templates stay: components hold them as fields to clone from later. What can go
    // is the memory of failed look-ups, so a template that was missing is looked up afresh.
    TemplateCache& cache = Cache();
    // Counted before clearing, so the result is the number of failed paths forgotten.
    const int count = static_cast<int>(cache.failed.size());
    cache.failed.clear();
    return count;
}

}  // namespace Engine
