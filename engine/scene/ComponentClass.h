#pragma once
// Components live on a GameObject and receive the engine's messages. Message order of life:
// Awake (on creation while the object is active in the hierarchy, else at its first activation),
// OnEnable, Start (before the first Update; every creation handler of a loaded scene runs before
// any Start), FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy; plus application pause and
// quit and trigger contacts. Everything here belongs to the main thread.
//
// The classes alone, for GameObject.h and Transform.h; other code includes Component.h, which adds
// the definitions of Component's template members (they need the complete GameObject).

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& name() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Internal: what the engine knows of this component's dynamic type (null until the
    /// component is attached).
    detail::ComponentTypeInfo* typeRecord() const { return m_typeInfo; }

    /// Whether the component itself is switched on (always true for plain components).
    virtual bool IsEnabledSelf() const { return true; }

    // Messages. The defaults do nothing.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;

    GameObject* m_gameObject = nullptr;
    bool m_awoken = false;
    bool m_enableSent = false;  // OnEnable sent and no OnDisable since
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyed = false;
    int m_updateSlot = -1;   // index in the world's update list, -1 when not listed
    bool m_live = false;     // in the world's live lists: not destroyed, object active
    long long m_serial = 0;  // creation rank in the world, orders the live lists
    detail::ComponentTypeInfo* m_typeInfo = nullptr;
};

/// A component that can be enabled and disabled, and that hosts routines.
class Behaviour : public Component {
public:
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsEnabledSelf() const override { return m_enabled; }
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Starts a routine hosted on this component: it runs at once up to its first wait, and
    /// stops when stopped, when this component is destroyed or when its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine of this component. Safe from inside that routine: it then ends at its
    /// next wait.
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

private:
    bool m_enabled = true;
};

namespace detail {
/// Whether `component` is of type T (T may be an interface), by the type's tag.
template <class T>
bool IsOfType(const Component* component) {
    return IsOfTypeTag(component->typeRecord(), component, ComponentTypeTag<T>(),
                       &IsComponentOfType<T>);
}
/// `component` as a T; only for components of that type.
template <class T>
T* CastKnownType(Component* component) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(component);
    else
        return dynamic_cast<T*>(component);
}
}  // namespace detail

}  // namespace Engine
