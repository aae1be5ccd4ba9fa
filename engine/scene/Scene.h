#pragma once
// A loaded scene: a named set of root objects. Scenes are loaded additively by name from the
// asset index and complete at the start of the next frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Event.h"

namespace Engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name, int handle) : m_name(std::move(name)), m_handle(handle) {}

    const std::string& name() const { return m_name; }
    int handle() const { return m_handle; }
    bool isLoaded() const { return m_loaded; }
    /// Root objects in their order.
    const std::vector<GameObject*>& GetRootGameObjects() const { return m_roots; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    std::string m_name;
    int m_handle;
    bool m_loaded = true;
    std::vector<GameObject*> m_roots;
};

/// Outcome of a scene load or unload request; done at the start of the frame after the request.
class SceneOperation {
public:
    bool isDone() const { return m_done; }
    bool succeeded() const { return m_succeeded; }
    const std::string& error() const { return m_error; }
    /// Runs when done (at once if already done).
    void OnCompleted(std::function<void(const SceneOperation&)> callback);

private:
    friend class SceneManager;
    void Complete(bool ok, std::string error);
    bool m_done = false;
    bool m_succeeded = false;
    std::string m_error;
    std::vector<std::function<void(const SceneOperation&)>> m_callbacks;
};

class SceneManager {
public:
    /// Whether a scene of this name is in the asset index.
    static bool CanLoadScene(const std::string& name);
    /// Loads a scene additively; it is in place at the start of the next frame. An unknown or
    /// malformed scene completes unsuccessfully with the reason (also logged).
    static std::shared_ptr<SceneOperation> LoadSceneAdditive(const std::string& name);
    /// Loads a scene at once (start-up and tools). Null when it cannot be loaded.
    static Scene* LoadSceneNow(const std::string& name);
    /// Unloads a scene at the start of the next frame.
    static std::shared_ptr<SceneOperation> UnloadScene(Scene* scene);
    static std::shared_ptr<SceneOperation> UnloadScene(const std::string& name);
    static Scene* GetSceneByName(const std::string& name);
    static int SceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    /// Moves a root object (or the root of the given object) into the persistent scene.
    static void DontDestroyOnLoad(GameObject* object);

    /// Raised after a scene is in place and its objects woke.
    static Event<Scene*>& SceneLoaded();
    /// Raised after a scene's objects were destroyed, with the scene's name.
    static Event<const std::string&>& SceneUnloaded();
};

}  // namespace Engine
