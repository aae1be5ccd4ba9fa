/*
 * Owns the scenes and game objects and drives them frame by frame through Tick. Components stay in
 * creation order in the update list, while the per-type live lists hold those on active objects
 * and are kept in step by Relist. An active-state change first settles the flags of a whole
 * subtree and then sends the messages, so handlers see a consistent hierarchy. Destruction sends
 * its messages and unlinks at once, but the memory waits in a graveyard until the end of the
 * frame, so raw pointers still held by running loops stay valid. Handlers may re-enter nearly any
 * of this, which is why loops work on copies or by index and flags are set before calls.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "engine/input/Input.h"
#include "engine/io/Check.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {
World* s_current = nullptr;
// Shared by successive Worlds, so a handle is not reused when a new World is built.
int s_nextSceneHandle = 1;

detail::ComponentTypeInfo& TypeInfoOf(const Component& c) {
    // Node-based: the records stay where they are as types are added.
    static std::unordered_map<std::type_index, detail::ComponentTypeInfo> s_types;
    // typeid looks at the dynamic type, so there is one record per concrete class; the first
    // lookup creates it.
    return s_types[std::type_index(typeid(c))];
}

// Keeps the list in ascending serial order without duplicates. A component that comes back to life
// returns to its old place: serial 5 goes between 3 and 7.
void InsertBySerial(std::vector<Component*>& list, Component* c, long long (*serial)(Component*)) {
    const long long key = serial(c);
    if (list.empty() || serial(list.back()) < key) {
        list.push_back(c);  // the usual case: the newest component
        return;
    }
    auto it = std::lower_bound(list.begin(), list.end(), key,
                               [serial](Component* a, long long k) { return serial(a) < k; });
    if (it == list.end() || *it != c) list.insert(it, c);
}

void EraseBySerial(std::vector<Component*>& list, Component* c, long long (*serial)(Component*)) {
    const long long key = serial(c);
    auto it = std::lower_bound(list.begin(), list.end(), key,
                               [serial](Component* a, long long k) { return serial(a) < k; });
    if (it != list.end() && *it == c) list.erase(it);
}
}  // namespace

int detail::NextComponentTypeTag() {
    static std::atomic<int> s_next{0};
    // Only uniqueness matters here, not ordering with other memory, so relaxed is enough.
    return s_next.fetch_add(1, std::memory_order_relaxed);
}

bool detail::LearnComponentType(ComponentTypeInfo* info, const Component* c, int tag,
                                ComponentTypeTest test) {
    const bool is = test(c);
    // Remembers the answer for the concrete type, 1 for yes and -1 for no. Tags from TAGS upwards
    // have no slot, so their result is returned without being stored.
    if (info && tag < ComponentTypeInfo::TAGS)
        info->is[tag].store(is ? 1 : -1, std::memory_order_relaxed);
    return is;
}

// Builds the list for a type on first request by scanning the update list; from then on Relist
// maintains it.
World::LiveList& World::LiveListFor(int tag, detail::ComponentTypeTest test) const {
    if (tag < static_cast<int>(m_liveListByTag.size()) && m_liveListByTag[tag])
        return *m_liveListByTag[tag];
    auto list = std::make_unique<LiveList>();
    list->tag = tag;
    list->test = test;
    // The update list is in creation order, so is the live list.
    for (Component* c : m_updateList) {
        if (c && c->m_live && detail::IsOfTypeTag(c->m_typeInfo, c, tag, test))
            list->items.push_back(c);
    }
    // The table holds plain pointers to lists owned by m_liveLists. Each list has its own
    // allocation, so references already handed out survive the growth of either vector.
    if (static_cast<int>(m_liveListByTag.size()) <= tag) m_liveListByTag.resize(tag + 1, nullptr);
    m_liveListByTag[tag] = list.get();
    m_liveLists.push_back(std::move(list));
    return *m_liveLists.back();
}

void World::Relist(Component* c) {
    const GameObject* go = c->gameObject();
    // Live depends on the object being active, not on whether the component is enabled.
    const bool live = !c->IsDestroyed() && go && go->m_activeInHierarchy && !go->IsDestroyed();
    // Only a real change goes on, so lists and their versions stay untouched by repeated calls.
    if (live == c->m_live) return;
    c->m_live = live;
    auto serial = [](Component* x) { return x->m_serial; };
    for (auto& list : m_liveLists) {
        if (!detail::IsOfTypeTag(c->m_typeInfo, c, list->tag, list->test)) continue;
        if (live)
            InsertBySerial(list->items, c, serial);
        else
            EraseBySerial(list->items, c, serial);
        ++list->version;
    }
}

void World::RelistObject(GameObject* go) {
    for (auto& c : go->m_components) Relist(c.get());
}

World::World() {
    ENGINE_CHECK_MAIN_THREAD();
    s_current = this;
    // Both special scenes must exist before the first object is made, as NewGameObject compares
    // against the template scene.
    m_persistentScene = std::make_unique<Scene>("DontDestroyOnLoad", s_nextSceneHandle++);
    m_prototypeScene = std::make_unique<Scene>("Templates", s_nextSceneHandle++);
    m_activeScene = CreateScene("Untitled");
    // Templates live under an inactive holder: they never wake and are never found.
    m_prototypeHolder = NewGameObject("Templates", m_prototypeScene.get());
    m_prototypeHolder->m_activeSelf = false;
    m_prototypeHolder->m_activeInHierarchy = false;
}

World::~World() {
    // Plain pointers are gathered first because OnDestroy handlers may create scenes and so
    // reallocate m_scenes.
    std::vector<Scene*> scenes;
    for (auto& s : m_scenes) scenes.push_back(s.get());
    scenes.push_back(m_persistentScene.get());
    scenes.push_back(m_prototypeScene.get());
    for (Scene* s : scenes) {
        // A copy, since DestroyObjectNow erases each root from m_roots.
        const auto roots = s->m_roots;
        for (GameObject* go : roots) DestroyObjectNow(go);
    }
    m_graveyard.clear();
    m_objects.clear();
    // Hooks and systems are dropped only after the destruction messages, so OnDestroy handlers
    // could still use them.
    m_hooks.clear();
    m_systems.clear();
    while (!m_systemOrder.empty()) m_systemOrder.pop_back();  // later systems may use earlier ones
    // A World built later may have taken over s_current; then it is left alone.
    if (s_current == this) s_current = nullptr;
}

World* World::Current() {
    ENGINE_CHECK_MAIN_THREAD();
    return s_current;
}

Scene* World::CreateScene(const std::string& name) {
    ENGINE_CHECK_MAIN_THREAD();
    m_scenes.push_back(std::make_unique<Scene>(name, s_nextSceneHandle++));
    return m_scenes.back().get();
}

void World::RemoveScene(Scene* scene) {
    ENGINE_CHECK_MAIN_THREAD();
    ENGINE_FAIL_COND_MSG(!scene, "RemoveScene: no scene given; pass a loaded scene");
    ENGINE_FAIL_COND_MSG(scene == m_persistentScene.get() || scene == m_prototypeScene.get(),
                         "RemoveScene: the persistent scene stays as long as the World; destroy "
                         "its objects instead");
    // Destruction handlers may create objects, and they land in this scene while it is still
    // the active one: those go with it too, or they would keep a scene that is freed at the end
    // of the frame. A handler that spawns on every destruction is cut off after a few rounds.
    constexpr int MAX_ROUNDS = 8;
    for (int round = 0; round < MAX_ROUNDS && !scene->m_roots.empty(); ++round) {
        const auto roots = scene->m_roots;
        for (GameObject* go : roots) DestroyObjectNow(go);
    }
    scene->m_loaded = false;
    if (m_activeScene == scene) m_activeScene = nullptr;
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(),
                           [scene](auto& s) { return s.get() == scene; });
    if (it != m_scenes.end()) {
        // Kept until CollectGarbage, because code still running may hold the Scene pointer.
        m_graveyardScenes.push_back(std::move(*it));
        m_scenes.erase(it);
    }
    // There must be an active scene from here on: NewGameObject falls back to it, and so does the
    // move of leftover objects below.
    if (!m_activeScene && !m_scenes.empty()) m_activeScene = m_scenes.front().get();
    if (!m_activeScene) m_activeScene = CreateScene("Untitled");
    // If one object spawns a successor each time it is destroyed, eight rounds run and the ninth
    // object is the one moved.
    if (!scene->m_roots.empty()) {
        Log::Error("scene '" + scene->name() +
                   "': objects kept spawning as it unloaded; the last " +
                   std::to_string(scene->m_roots.size()) + " moved to scene '" +
                   m_activeScene->name() + "'");
        for (GameObject* go : scene->m_roots) {
            go->m_scene = m_activeScene;
            m_activeScene->m_roots.push_back(go);
        }
        scene->m_roots.clear();
    }
}

void World::QueueFrameStart(std::function<void()> work) {
    ENGINE_CHECK_MAIN_THREAD();
    m_frameStartWork.push_back(std::move(work));
}

RoutineScheduler::Clock World::RoutineClock() const {
    return RoutineScheduler::Clock{m_time.frame, m_time.time, m_time.realtime};
}

int World::AddHook(FramePhase phase, std::function<void(float)> hook) {
    ENGINE_CHECK_MAIN_THREAD();
    const int id = m_nextHookId++;
    m_hooks.push_back(Hook{id, phase, std::move(hook)});
    return id;
}

void World::RemoveHook(int id) {
    ENGINE_CHECK_MAIN_THREAD();
    // Ids are not reused, so removing the same id twice does nothing the second time.
    std::erase_if(m_hooks, [id](const Hook& h) { return h.id == id; });
}

void World::RunHooks(FramePhase phase, float value) {
    // Runs from a copy so that hooks may add or remove hooks. One removed during the pass still
    // runs in it, and one added waits for the next pass.
    const auto hooks = m_hooks;
    for (const Hook& h : hooks) {
        if (h.phase == phase) h.fn(value);
    }
}

// Stops exceptions at the handler, so one failing component cannot cut short the frame or the
// messages to others. Callers set their state flags beforehand, so a handler that throws is not
// called again for the same event.
template <class F>
void World::Call(Component* c, const char* message, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(message) + " of '" + c->name() + "' threw: " + e.what());
    } catch (...) {
        Log::Error(std::string(message) + " of '" + c->name() + "' threw an unknown exception");
    }
}

// --- Objects and components ---------------------------------------------------------------

GameObject* World::NewGameObject(const std::string& name, Scene* scene) {
    ENGINE_CHECK_MAIN_THREAD();
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->m_name = name;
    go->m_scene = scene ? scene : m_activeScene;
    go->m_scene->m_roots.push_back(go);
    // Roots start active except in the template scene, the same rule CollectChanged applies to
    // objects without a parent.
    go->m_activeInHierarchy = go->m_scene != m_prototypeScene.get();
    m_objects.emplace(go->GetInstanceID(), std::move(owned));
    go->m_transform = static_cast<Transform*>(go->AttachComponent(std::make_unique<Transform>()));
    return go;
}

void World::OnComponentAdded(Component* c) {
    ENGINE_CHECK_MAIN_THREAD();
    // The slot is the component's index in m_updateList. EndComponent uses it to blank the entry,
    // and Tick rewrites it when the list is compacted.
    c->m_updateSlot = static_cast<int>(m_updateList.size());
    // Serial and type record must be set before Relist, which sorts by the one and matches types
    // by the other.
    c->m_serial = m_nextSerial++;
    c->m_typeInfo = &TypeInfoOf(*c);
    m_updateList.push_back(c);
    Relist(c);
    if (InBatch() || !c->gameObject()->activeInHierarchy()) return;
    // Addresses the whole object, but the per-component flags make those already awake and enabled
    // skip their messages.
    SendActivationMessages({c->gameObject()});
}

// Updates flags from the parent down, since each child reads its parent's new value. A child
// switched off by itself ends the descent there, as its effective state stays false.
void World::CollectChanged(GameObject* go, std::vector<GameObject*>& changed) {
    GameObject* parent = go->ParentObject();
    const bool parentActive =
        parent ? parent->m_activeInHierarchy : go->m_scene != m_prototypeScene.get();
    const bool now = go->m_activeSelf && parentActive && !go->IsDestroyed();
    if (now == go->m_activeInHierarchy) return;  // nothing below changes either
    go->m_activeInHierarchy = now;
    RelistObject(go);
    changed.push_back(go);
    for (Transform* child : go->transform()->children())
        CollectChanged(child->gameObject(), changed);
}

void World::RefreshActive(GameObject* root) {
    ++m_hierarchyVersion;  // also a re-parent that changed no active flag
    std::vector<GameObject*> changed;
    CollectChanged(root, changed);
    // During a batch only the flags change and no messages go out from here.
    if (!InBatch()) SendActivationMessages(changed);
}

void World::Disable(Component* c) {
    if (c->m_enableSent) {
        // Cleared before the call, so OnDisable is sent once per OnEnable even if the handler
        // leads back here.
        c->m_enableSent = false;
        Call(c, "OnDisable", [c] { c->OnDisable(); });
    }
    // A deactivated object's routines end (disabling a single behaviour keeps them).
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !c->gameObject()->m_activeInHierarchy) {
        m_routines.StopAll(b);
    }
}

// Moves each component towards its object's current state: Awake once in its life, then OnEnable,
// or OnDisable when the object is inactive. The flags on the component make repeated calls
// harmless.
void World::SendActivationMessages(const std::vector<GameObject*>& objects) {
    for (GameObject* go : objects) {
        if (go->IsDestroyed()) continue;
        // Copy: handlers may add or remove components.
        std::vector<Component*> comps;
        for (auto& c : go->m_components) comps.push_back(c.get());
        for (Component* c : comps) {
            // An earlier handler may have destroyed it; the pointer can still be read because the
            // graveyard holds the memory.
            if (c->m_destroyed) continue;
            if (go->m_activeInHierarchy) {
                if (!c->m_awoken) {
                    c->m_awoken = true;
                    Call(c, "Awake", [c] { c->Awake(); });
                }
                // Tested again because Awake itself may deactivate the object, or disable or
                // destroy the component.
                if (go->m_activeInHierarchy && !c->m_destroyed && c->IsEnabledSelf() &&
                    !c->m_enableSent) {
                    c->m_enableSent = true;
                    Call(c, "OnEnable", [c] { c->OnEnable(); });
                    if (!c->m_started && !c->m_startQueued) {
                        // Start is not called here but by the next RunStarts pass, and this flag
                        // keeps the component from being queued twice.
                        c->m_startQueued = true;
                        m_startQueue.push_back(Ref<Component>(c));
                    }
                }
            } else {
                Disable(c);
            }
        }
    }
}

void World::SetComponentEnabled(Behaviour* b, bool enabled) {
    // Nothing is sent to a behaviour that has not woken or whose object is inactive;
    // SendActivationMessages checks IsEnabledSelf when the object becomes active.
    if (InBatch() || !b->m_awoken || !b->gameObject()->m_activeInHierarchy) return;
    if (enabled) {
        SendActivationMessages({b->gameObject()});
    } else {
        Disable(b);
    }
}

void World::WakeBatch(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> all;
    // Reversed pushes make the stack pop siblings in order, parents before children: A with
    // children B and C, and D under B, gives A, B, D, C.
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        all.push_back(go);
        const auto& children = go->transform()->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    std::erase_if(all, [](GameObject* go) { return !go->m_activeInHierarchy; });
    SendActivationMessages(all);
}

void World::ScheduleDestroy(Object* object, float delay) {
    ENGINE_CHECK_MAIN_THREAD();
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->m_destroyScheduled && delay <= 0.f) return;
        go->m_destroyScheduled = true;
    }
    // Delays run on scaled game time, so they stand still while timeScale is 0. At time 10 a delay
    // of 2 falls due at 12; negative delays count as 0.
    m_pendingDestroys.push_back(
        PendingDestroy{Ref<Object>(object), m_time.time + std::max(0.f, delay)});
}

void World::DestroyNow(Object* object) {
    ENGINE_CHECK_MAIN_THREAD();
    if (!object || object->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        // The object refers to its Transform for its whole life, so the two can only go together.
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("a Transform cannot be destroyed on its own: destroy '" + c->name() +
                       "' instead");
            return;
        }
        DestroyComponentNow(c);
    }
}

void World::EndComponent(Component* c) {
    // Marked first, so a handler that destroys the same component again is turned away in
    // DestroyComponentNow.
    c->m_destroyed = true;
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b) m_routines.StopAll(b);
    // A component that never woke gets no OnDestroy.
    if (c->m_awoken) Call(c, "OnDestroy", [c] { c->OnDestroy(); });
    if (b) m_routines.StopAll(b);  // any started in OnDestroy
    *c->m_life = nullptr;
    Relist(c);
    // Blanked, not erased: SendToStarted may be walking the list by index, and the other slots
    // must keep their numbers.
    if (c->m_updateSlot >= 0) m_updateList[static_cast<std::size_t>(c->m_updateSlot)] = nullptr;
}

void World::DestroyComponentNow(Component* c) {
    if (c->m_destroyed) return;
    Disable(c);
    EndComponent(c);
    GameObject* go = c->gameObject();
    auto& comps = go->m_components;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it != comps.end()) {
        // Ownership moves to the graveyard because callers further up the stack may still be using
        // the component.
        m_graveyard.push_back(std::move(*it));
        comps.erase(it);
    }
}

void World::DestroyObjectNow(GameObject* root) {
    if (root->IsDestroyed()) return;
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        all.push_back(go);
        const auto& children = go->transform()->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    // Disable messages first, as if the object were switched off, then destruction.
    ++m_hierarchyVersion;
    // A full pass of its own, so OnDisable has gone out across the subtree before the first
    // OnDestroy. The active flag is cleared first, which makes Disable end the routines too.
    for (GameObject* go : all) {
        go->m_activeInHierarchy = false;
        RelistObject(go);
        std::vector<Component*> comps;
        for (auto& c : go->m_components) comps.push_back(c.get());
        for (Component* c : comps) {
            if (!c->m_destroyed) Disable(c);
        }
    }
    for (GameObject* go : all) {
        std::vector<Component*> comps;
        for (auto& c : go->m_components) comps.push_back(c.get());
        for (Component* c : comps) {
            if (!c->m_destroyed) EndComponent(c);
        }
        *go->m_life = nullptr;
    }
    // Unlink the root; the subtree goes with it.
    Transform* t = root->transform();
    // Unlinked after the messages, so OnDestroy handlers can still walk up to the parent.
    if (t->m_parent) {
        std::erase(t->m_parent->m_children, t);
        t->m_parent = nullptr;
    } else if (root->m_scene) {
        std::erase(root->m_scene->m_roots, root);
    }
    root->m_scene = nullptr;
    for (GameObject* go : all) {
        // The lookup can miss when a handler has already destroyed this child and moved it to the
        // graveyard.
        auto it = m_objects.find(go->GetInstanceID());
        if (it != m_objects.end()) {
            m_graveyard.push_back(std::move(it->second));
            m_objects.erase(it);
        }
    }
}

void World::CollectGarbage() {
    // Destruction order does not matter: engine destructors touch no other object.
    m_graveyard.clear();
    m_graveyardScenes.clear();
}

std::vector<GameObject*> World::AllObjects() const {
    ENGINE_CHECK_MAIN_THREAD();
    std::vector<GameObject*> out;
    out.reserve(m_objects.size());
    for (auto& [id, go] : m_objects) out.push_back(go.get());
    // Sorted by instance id so the result does not hang on the container's order. Templates and
    // their holder are included.
    std::sort(out.begin(), out.end(),
              [](GameObject* a, GameObject* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

bool World::IsPrototypeHolder(const GameObject* object) const {
    // Tests the scene, so it holds for other objects in the template scene as well as for the
    // holder itself.
    return object && object->scene() == m_prototypeScene.get();
}

GameObject* World::PrototypeHolder() {
    return m_prototypeHolder;
}

// --- Frame --------------------------------------------------------------------------------

void World::RunStarts() {
    // Starts may create components whose Start belongs to this pass too.
    while (!m_startQueue.empty()) {
        // The queue is taken out before the loop because Start may append to m_startQueue.
        auto queue = std::move(m_startQueue);
        m_startQueue.clear();
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            c->m_startQueued = false;
            // A component disabled before its Start is dropped here; its next OnEnable queues it
            // again, as m_startQueued is now clear.
            if (c->m_started || !c->m_enableSent) continue;  // re-queued when enabled again
            c->m_started = true;
            Call(c, "Start", [c] { c->Start(); });
        }
    }
}

void World::SendApplicationPause(bool paused) {
    ENGINE_CHECK_MAIN_THREAD();
    // The copy lets handlers add components without disturbing the loop; those wait for the next
    // such message.
    const auto list = m_updateList;
    for (Component* c : list) {
        if (!c || c->m_destroyed || !c->m_awoken || !c->gameObject()->m_activeInHierarchy) continue;
        Call(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

void World::SendApplicationQuit() {
    ENGINE_CHECK_MAIN_THREAD();
    const auto list = m_updateList;
    for (Component* c : list) {
        if (!c || c->m_destroyed || !c->m_awoken || !c->gameObject()->m_activeInHierarchy) continue;
        Call(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
}

void World::SendToStarted(const char* message, void (Component::*method)()) {
    // Components added during the pass wait for their Start (next pass).
    const std::size_t n = m_updateList.size();
    // Indexed because a handler may add components and reallocate the vector. Entries blanked
    // during the pass are read as null and skipped.
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = m_updateList[i];
        if (!c || !c->m_started || !c->m_enableSent) continue;
        Call(c, message, [c, method] { (c->*method)(); });
    }
}

// Runs one frame in a fixed order: clocks, queued work, input, fixed steps, updates, animation,
// rendering, then destruction. With timeScale 0 the delta is 0, yet Update and the hooks still
// run.
void World::Tick(float unscaledDelta) {
    ENGINE_CHECK_MAIN_THREAD();
    m_inFrame = true;
    if (!(unscaledDelta >= 0.f)) unscaledDelta = 0.f;  // also NaN

    m_time.frame += 1;
    m_time.unscaledDelta = unscaledDelta;
    m_time.realtime += unscaledDelta;
    m_time.unscaledTime += unscaledDelta;
    // Limits how far game time, and so the number of fixed steps, can jump after a stall. Realtime
    // and unscaled time above take the full delta.
    const float clamped = std::min(unscaledDelta, Time::MAXIMUM_DELTA_TIME);
    m_time.delta = clamped * m_time.timeScale;
    m_time.time += m_time.delta;

    // Work queued during the last frame (scene loads and unloads) completes now.
    auto work = std::move(m_frameStartWork);
    m_frameStartWork.clear();
    // Work queued by these calls lands in the emptied member list and runs next frame.
    for (auto& w : work) w();

    RunHooks(FramePhase::Input, m_time.delta);

    m_time.fixedAccumulator += m_time.delta;
    const double step = Time::FIXED_DELTA_TIME;
    // Whole steps are taken and the rest carried over: with a step of 0.02, an accumulated 0.05
    // gives two steps and leaves 0.01. The small tolerance stops rounding from delaying a step
    // that is due.
    while (m_time.fixedAccumulator >= step - 1e-9) {
        m_time.fixedAccumulator -= step;
        m_time.fixedTime += step;
        // Repeated for each step, so components created in one step get their Start before the
        // next step's FixedUpdate.
        RunStarts();
        RunHooks(FramePhase::PhysicsStep, static_cast<float>(step));
        SendToStarted("FixedUpdate", &Component::FixedUpdate);
        m_routines.ProcessFixedStep(RoutineClock());
    }

    // Needed again here, since a frame may contain no fixed step at all.
    RunStarts();
    SendToStarted("Update", &Component::Update);
    // Routines resume between Update and LateUpdate, so LateUpdate sees what they changed.
    m_routines.ProcessUpdate(RoutineClock());
    SendToStarted("LateUpdate", &Component::LateUpdate);
    RunHooks(FramePhase::Animation, m_time.delta);
    RunHooks(FramePhase::Render, m_time.delta);
    m_routines.ProcessEndOfFrame(RoutineClock());
    RunHooks(FramePhase::EndOfFrame, m_time.delta);

    // Deferred destroys whose time has come.
    if (!m_pendingDestroys.empty()) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : m_pendingDestroys) (p.at <= m_time.time ? due : later).push_back(p);
        // Stored back before destroying, because OnDestroy handlers may schedule more; those are
        // looked at next frame. A target already gone gives null, which DestroyNow ignores.
        m_pendingDestroys = std::move(later);
        for (auto& p : due) DestroyNow(p.target.Get());
    }
    CollectGarbage();
    // Drop the holes left by destroyed components, keeping creation order.
    if (m_updateList.size() > 64 &&
        std::count(m_updateList.begin(), m_updateList.end(), nullptr) * 4 >
            static_cast<long>(m_updateList.size())) {
        // Compacts only lists above 64 entries with more than a quarter blank: of 100 slots, 25
        // holes stay and 26 are removed. Every survivor is then renumbered, or EndComponent would
        // blank the wrong entry.
        std::erase(m_updateList, nullptr);
        for (std::size_t i = 0; i < m_updateList.size(); ++i)
            m_updateList[i]->m_updateSlot = static_cast<int>(i);
    }
    Input::EndFrame();
    m_inFrame = false;
}

}  // namespace Engine
