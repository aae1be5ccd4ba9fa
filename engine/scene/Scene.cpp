/*
 * Loads, finds and unloads scenes of the current World and reports how each request ended.
 * Additive loads and unloads are queued for a frame start and hand back a shared SceneOperation
 * that the queued step completes, while LoadSceneNow runs the same Load helper at once. Load makes
 * the checks that can fail first, then builds, wakes and announces the scene. The scene list lives
 * in the World, so without one lookups give null or zero and requests complete as failed.
 */
#include "engine/scene/Scene.h"

#include <optional>

#include "engine/io/Assets.h"
#include "engine/io/Check.h"
#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

namespace Engine {

void SceneOperation::OnCompleted(std::function<void(const SceneOperation&)> callback) {
    if (m_done) {
        callback(*this);
        return;
    }
    m_callbacks.push_back(std::move(callback));
}

// The outcome is stored before the callbacks run, so they see final values. The list is moved to a
// local first: a callback that calls OnCompleted again finds m_done set and runs at once, without
// growing the vector being looped over.
void SceneOperation::Complete(bool ok, std::string error) {
    m_done = true;
    m_succeeded = ok;
    m_error = std::move(error);
    auto callbacks = std::move(m_callbacks);
    m_callbacks.clear();
    for (auto& cb : callbacks) cb(*this);
}

Event<Scene*>& SceneManager::SceneLoaded() {
    static Event<Scene*> s_event;
    return s_event;
}

Event<const std::string&>& SceneManager::SceneUnloaded() {
    static Event<const std::string&> s_event;
    return s_event;
}

bool SceneManager::CanLoadScene(const std::string& name) {
    return Assets::ScenePath(name).has_value();
}

namespace {
// Each failure returns before CreateScene, so a failed load adds no scene and leaves the
// placeholder where it was.
Scene* Load(const std::string& name, std::string& error) {
    World* w = World::Current();
    if (!w) {
        error = "no World";
        return nullptr;
    }
    auto path = Assets::ScenePath(name);
    if (!path) {
        error = "scene '" + name + "' is not in the asset index (assets/Scenes/" + name +
                ".scene.json)";
        return nullptr;
    }
    // One sized read: a level's scene is read on the frame that opens it.
    const std::optional<std::string> text = Files::ReadAllText(*path);
    if (!text) {
        error = path->generic_string() + ": cannot be read";
        return nullptr;
    }
    Json doc;
    std::string parseError;
    if (!SceneLoader::ParseFile(*text, doc, parseError)) {
        error = path->generic_string() + ": not valid JSON: " + parseError;
        return nullptr;
    }
    // The first scene replaces the empty scene the World starts with.
    Scene* placeholder = w->ActiveScene();
    // Tested before the new scene exists. Both the name and the empty root list must match, so an
    // active scene that holds root objects is kept.
    const bool replacePlaceholder = placeholder && placeholder->name() == "Untitled" &&
                                    placeholder->GetRootGameObjects().empty();
    Scene* scene = w->CreateScene(name);
    if (replacePlaceholder) {
        // Activate the new scene first, so the one being removed is no longer the active scene.
        w->SetActiveScene(scene);
        w->RemoveScene(placeholder);
    }
    LoadContext ctx(path->generic_string());
    auto roots = SceneLoader::Build(doc, ctx, scene, nullptr);
    SceneLoader::ReportProblems(ctx);
    // Build leaves the objects asleep. Waking them only now lets them find the whole scene in
    // place, and listeners of SceneLoaded then meet objects that are awake.
    w->WakeBatch(roots);
    SceneManager::SceneLoaded().Invoke(scene);
    return scene;
}
}  // namespace

Scene* SceneManager::LoadSceneNow(const std::string& name) {
    std::string error;
    Scene* s = Load(name, error);
    if (!s) Log::Error("cannot load scene: " + error);
    return s;
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAdditive(const std::string& name) {
    auto op = std::make_shared<SceneOperation>();
    World* w = World::Current();
    if (!w) {
        op->Complete(false, "no World");
        return op;
    }
    // The lambda holds its own reference to op, so the operation lives until it completes even if
    // the caller drops the result.
    w->QueueFrameStart([name, op] {
        std::string error;
        Scene* s = Load(name, error);
        if (!s) Log::Error("cannot load scene: " + error);
        op->Complete(s != nullptr, error);
    });
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadScene(Scene* scene) {
    auto op = std::make_shared<SceneOperation>();
    World* w = World::Current();
    if (!w || !scene) {
        op->Complete(false, "no such scene");
        return op;
    }
    // Keep the handle, not the pointer: the scene may be gone by the time the queued step runs,
    // and a handle can be compared without touching it.
    const int handle = scene->handle();
    w->QueueFrameStart([w, handle, op] {
        for (auto& s : w->Scenes()) {
            if (s->handle() != handle) continue;
            // Copied because the event needs the name after the scene has been removed.
            const std::string name = s->name();
            w->RemoveScene(s.get());
            op->Complete(true, "");
            SceneUnloaded().Invoke(name);
            return;
        }
        op->Complete(false, "scene already unloaded");
    });
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadScene(const std::string& name) {
    return UnloadScene(GetSceneByName(name));
}

// Names need not be unique, since loading a name twice creates two scenes. The first match in the
// World's list wins, also for UnloadScene by name.
Scene* SceneManager::GetSceneByName(const std::string& name) {
    World* w = World::Current();
    if (!w) return nullptr;
    for (auto& s : w->Scenes()) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

int SceneManager::SceneCount() {
    World* w = World::Current();
    return w ? static_cast<int>(w->Scenes().size()) : 0;
}

Scene* SceneManager::GetSceneAt(int index) {
    World* w = World::Current();
    if (!w) return nullptr;
    ENGINE_FAIL_COND_V_MSG(
        index < 0 || index >= static_cast<int>(w->Scenes().size()), nullptr,
        "GetSceneAt: index " + std::to_string(index) + " out of range; stay below SceneCount()");
    return w->Scenes()[static_cast<std::size_t>(index)].get();
}

Scene* SceneManager::GetActiveScene() {
    World* w = World::Current();
    return w ? w->ActiveScene() : nullptr;
}

void SceneManager::SetActiveScene(Scene* scene) {
    ENGINE_FAIL_COND_MSG(!scene, "SetActiveScene: no scene given; pass a loaded scene");
    if (World* w = World::Current()) w->SetActiveScene(scene);
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    ENGINE_FAIL_COND_MSG(!object, "DontDestroyOnLoad: no object given; pass the object to keep");
    World* w = World::Current();
    if (!w || object->IsDestroyed()) return;
    GameObject* root = object;
    while (root->ParentObject()) root = root->ParentObject();
    Scene* from = root->scene();
    Scene* to = w->PersistentScene();
    if (from == to) return;
    // The root list and m_scene must agree, so the object leaves the old list, changes scene and
    // joins the end of the new list together.
    if (from) std::erase(from->m_roots, root);
    root->m_scene = to;
    to->m_roots.push_back(root);
}

}  // namespace Engine
