#pragma once
// A scene object: name, tag, layer, active flag, a Transform and components. Created and owned
// by the World; reach it through Ref<GameObject> across frames.

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/ComponentClass.h"
#include "engine/scene/Object.h"

namespace Engine {

class Component;
class Transform;
class Scene;
class World;

namespace detail {
/// Lets Instantiate clone components that were added in code and never registered by name.
void RegisterComponentFactory(std::type_index type, std::unique_ptr<Component> (*create)());
template <class T>
std::unique_ptr<Component> MakeComponent() {
    return std::make_unique<T>();
}
}  // namespace detail

class GameObject final : public Object {
public:
    /// Creates an active object at the root of the active scene (or under `parent`).
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& tag() const { return m_tag; }
    void SetTag(const std::string& tag) { m_tag = tag; }
    bool CompareTag(const std::string& tag) const { return m_tag == tag; }
    /// Layer 0-31 (see Layers for names).
    int layer() const { return m_layer; }
    void SetLayer(int layer);

    Transform* transform() const { return m_transform; }
    Scene* scene() const;

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    /// Switches the object on or off; components below it receive OnEnable/OnDisable (and
    /// Awake at the first activation).
    void SetActive(bool active);

    /// Adds a component. On an active object it wakes (Awake, OnEnable) before this returns.
    template <class T>
    T* AddComponent() {
        static const bool s_factory =
            (detail::RegisterComponentFactory(typeid(T), &detail::MakeComponent<T>), true);
        (void)s_factory;
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components) {
            if (!c->IsDestroyed() && detail::IsOfType<T>(c.get()))
                return detail::CastKnownType<T>(c.get());
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components) {
            if (!c->IsDestroyed() && detail::IsOfType<T>(c.get()))
                out.push_back(detail::CastKnownType<T>(c.get()));
        }
        return out;
    }
    /// Depth-first over this object and its descendants (active ones unless asked).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    /// Internal: adds an already built component (used by AddComponent and the scene loader).
    Component* AttachComponent(std::unique_ptr<Component> component);

    int ChildCount() const;
    GameObject* ChildAt(int index) const;
    /// The parent's object, null for a root.
    GameObject* ParentObject() const;

private:
    friend class World;
    friend class Transform;
    friend class SceneManager;
    GameObject();

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;  // cached; kept by the World
    bool m_destroyScheduled = false;
    Transform* m_transform = nullptr;
    Scene* m_scene = nullptr;  // the scene of a root object; children follow their root
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (int i = 0, n = ChildCount(); i < n; ++i) {
        if (T* found = ChildAt(i)->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* own : GetComponents<T>()) out.push_back(own);
    for (int i = 0, n = ChildCount(); i < n; ++i) {
        for (T* found : ChildAt(i)->GetComponentsInChildren<T>(includeInactive))
            out.push_back(found);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->ParentObject()) {
        if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_gameObject->GetComponentInParent<T>();
}

}  // namespace Engine

#include "engine/scene/Transform.h"
