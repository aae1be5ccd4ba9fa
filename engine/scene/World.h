#pragma once
// The World owns every object, scene and routine and runs the frame:
//   pending scene loads/unloads → input → fixed steps (physics, contacts, FixedUpdate, fixed
//   waits) → Start of new components → Update → routines → LateUpdate → animation → render →
//   end-of-frame waits → deferred destroys.
// One World is current at a time (tests make their own); the static helpers of GameObject,
// Object, SceneManager, Time and Input use the current one. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace Engine {

class Scene;
class GameObject;

/// Where a system's hook runs in the frame.
enum class FramePhase {
    Input,        // before the fixed steps
    PhysicsStep,  // inside each fixed step, before FixedUpdate; receives the step length
    Animation,    // after LateUpdate
    Render,       // after animation
    EndOfFrame,   // after end-of-frame waits, before destroys
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world (the newest one alive); null when none exists.
    static World* Current();

    /// Runs one frame of `unscaledDelta` real seconds.
    void Tick(float unscaledDelta);

    /// Registers a hook of an engine system (physics, renderer, animation...). The returned id
    /// removes it again.
    int AddHook(FramePhase phase, std::function<void(float)> hook);
    void RemoveHook(int id);

    /// Sends OnApplicationPause to every component of an active object.
    void SendApplicationPause(bool paused);
    /// Sends OnApplicationQuit to every component of an active object.
    void SendApplicationQuit();

    /// Every live component of type T on active objects of loaded scenes (creation order).
    /// Without inactive ones it reads the live list of T (no scan); with them it scans every
    /// component, testing types by tag.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    /// The components of type T on objects active in the hierarchy, in creation order: what
    /// FindObjectsOfType<T>() returns, as pointers to Component. Kept up to date as objects
    /// are activated, deactivated and destroyed and components added or destroyed (the list of
    /// a type is filled once, the first time it is asked for). Enabled or not: callers that
    /// want enabled ones test `enabled()`. The reference is valid until the scene graph next
    /// changes: copy it before calling code that may change it.
    template <class T>
    const std::vector<Component*>& LiveComponents() const {
        return LiveListFor(detail::ComponentTypeTag<T>(), &detail::IsComponentOfType<T>).items;
    }
    /// Changes whenever the live list of T gains or loses a component.
    template <class T>
    long LiveVersion() const {
        return LiveListFor(detail::ComponentTypeTag<T>(), &detail::IsComponentOfType<T>).version;
    }
    /// Changes whenever an object is re-parented, reordered among its siblings, activated,
    /// deactivated or destroyed.
    long HierarchyVersion() const { return m_hierarchyVersion; }
    /// Internal: a change of sibling order (Transform).
    void NoteHierarchyChanged() { ++m_hierarchyVersion; }

    /// Whether `component` is of type T (T may be an interface), by the type's tag.
    template <class T>
    static bool IsOfType(const Component* component) {
        return detail::IsOfType<T>(component);
    }
    /// `component` as a T; only for components of that type.
    template <class T>
    static T* CastKnownType(Component* component) {
        return detail::CastKnownType<T>(component);
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // Scenes.
    Scene* ActiveScene() const { return m_activeScene; }
    void SetActiveScene(Scene* scene) { m_activeScene = scene; }
    /// The scene of objects that survive scene loads.
    Scene* PersistentScene() const { return m_persistentScene.get(); }
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return m_scenes; }
    Scene* CreateScene(const std::string& name);
    /// Destroys every object of the scene at once and removes it.
    void RemoveScene(Scene* scene);
    /// Runs at the start of the next frame (scene loads complete there).
    void QueueFrameStart(std::function<void()> work);

    /// The World's instance of an engine system (physics world, renderer state...), created on
    /// first use and destroyed after every object of the World, so components may still call
    /// into it from OnDestroy. T must be default-constructible.
    template <class T>
    T& System() {
        auto it = m_systems.find(typeid(T));
        if (it == m_systems.end()) {
            it = m_systems.emplace(typeid(T), std::shared_ptr<void>(std::make_shared<T>())).first;
            m_systemOrder.push_back(it->second);
        }
        return *static_cast<T*>(it->second.get());
    }
    /// The system if it was created, else null.
    template <class T>
    T* FindSystem() const {
        auto it = m_systems.find(typeid(T));
        return it == m_systems.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    RoutineScheduler& Routines() { return m_routines; }
    RoutineScheduler::Clock RoutineClock() const;

    // Time state (read through Engine::Time).
    struct TimeState {
        float delta = 0, unscaledDelta = 0, timeScale = 1;
        double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
        long frame = 0;
        double fixedAccumulator = 0;
    };
    TimeState& TimeData() { return m_time; }

    // --- Internal, used by GameObject / Component / Object ---------------------------------
    GameObject* NewGameObject(const std::string& name, Scene* scene);
    void OnComponentAdded(Component* component);
    void ScheduleDestroy(Object* object, float delay);
    void DestroyNow(Object* object);
    /// Recomputes the cached active-in-hierarchy flags below `root` (after SetActive or a
    /// re-parent) and sends Awake/OnEnable or OnDisable where they changed.
    void RefreshActive(GameObject* root);
    void SetComponentEnabled(Behaviour* behaviour, bool enabled);
    /// While > 0, new components are not woken (a scene or template is being built).
    void BeginBatch() { ++m_batchDepth; }
    void EndBatch() { --m_batchDepth; }
    bool InBatch() const { return m_batchDepth > 0; }
    /// Wakes every object below `roots` that is active in the hierarchy, all Awake/OnEnable
    /// of the batch before returning.
    void WakeBatch(const std::vector<GameObject*>& roots);
    std::vector<GameObject*> AllObjects() const;
    bool IsPrototypeHolder(const GameObject* object) const;
    GameObject* PrototypeHolder();

private:
    struct LiveList {
        int tag = 0;
        detail::ComponentTypeTest test = nullptr;
        std::vector<Component*> items;  // by creation serial
        long version = 0;
    };
    LiveList& LiveListFor(int tag, detail::ComponentTypeTest test) const;
    /// Puts the component in or takes it out of the live lists of its types, following its
    /// state (not destroyed, object active in the hierarchy).
    void Relist(Component* component);
    void RelistObject(GameObject* object);
    void RunStarts();
    void RunHooks(FramePhase phase, float value);
    void DestroyComponentNow(Component* component);
    /// Destruction messages of one component and its unlinking; memory stays until the end of
    /// the frame.
    void EndComponent(Component* component);
    void SendToStarted(const char* message, void (Component::*method)());
    void DestroyObjectNow(GameObject* object);
    void CollectGarbage();
    void CollectChanged(GameObject* go, std::vector<GameObject*>& changed);
    void SendActivationMessages(const std::vector<GameObject*>& objects);
    void Disable(Component* c);
    template <class F>
    void Call(Component* c, const char* message, F&& f);

    // Declared first so they are destroyed last (after the objects that use them).
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_systems;
    std::vector<std::shared_ptr<void>> m_systemOrder;  // creation order, released in reverse
    TimeState m_time;
    RoutineScheduler m_routines;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::unique_ptr<Scene> m_persistentScene;
    std::unique_ptr<Scene> m_prototypeScene;
    GameObject* m_prototypeHolder = nullptr;
    Scene* m_activeScene = nullptr;

    std::unordered_map<int, std::unique_ptr<GameObject>> m_objects;
    std::vector<std::unique_ptr<Object>> m_graveyard;  // destroyed, freed at the end of the frame
    std::vector<std::unique_ptr<Scene>> m_graveyardScenes;
    std::vector<Component*> m_updateList;  // live components, creation order
    std::vector<Ref<Component>> m_startQueue;
    struct PendingDestroy {
        Ref<Object> target;
        double at;
    };
    std::vector<PendingDestroy> m_pendingDestroys;
    std::vector<std::function<void()>> m_frameStartWork;
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void(float)> fn;
    };
    std::vector<Hook> m_hooks;
    int m_nextHookId = 1;
    int m_batchDepth = 0;
    bool m_inFrame = false;
    long long m_nextSerial = 1;
    long m_hierarchyVersion = 0;
    // Filled on first use, so lookups from const queries may create them.
    mutable std::vector<std::unique_ptr<LiveList>> m_liveLists;
    mutable std::vector<LiveList*> m_liveListByTag;
};

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive) {
        const auto& live = LiveComponents<T>();
        out.reserve(live.size());
        for (Component* c : live) out.push_back(CastKnownType<T>(c));
        return out;
    }
    for (Component* c : m_updateList) {
        if (!c || c->IsDestroyed() || !IsOfType<T>(c)) continue;
        if (IsPrototypeHolder(c->gameObject())) continue;
        out.push_back(CastKnownType<T>(c));
    }
    return out;
}

/// The current world's first active component of type T (null when none).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    World* w = World::Current();
    return w ? w->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    World* w = World::Current();
    return w ? w->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace Engine
