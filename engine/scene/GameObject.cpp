/*
 * Ties a game object to the World and the Transform tree. Creation, activation changes and
 * component attachment are passed on to the current World, while scene, child and parent lookups
 * follow the Transform links.
 */
#include "engine/scene/GameObject.h"

#include "engine/io/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace Engine {

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    World* w = World::Current();
    if (!w) {
        Log::Error("GameObject::Create('" + name + "') without a World: create one first");
        return nullptr;
    }
    GameObject* go = w->NewGameObject(name, w->ActiveScene());
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer " + std::to_string(layer) + " of '" + m_name +
                   "' is outside 0-31; kept " + std::to_string(m_layer));
        return;
    }
    m_layer = layer;
}

// Climbs to the root because a child's own m_scene is not read here, so moving a subtree under
// another root needs no update in its children.
Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->ParentObject()) root = root->ParentObject();
    return root->m_scene;
}

bool GameObject::activeInHierarchy() const {
    // The life check makes a destroyed object read as inactive whatever the cached flag says.
    return m_activeInHierarchy && !IsDestroyed();
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active || IsDestroyed()) return;
    m_activeSelf = active;
    if (World* w = World::Current()) w->RefreshActive(this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The back pointer and the list entry come before the World is told: a component that wakes
    // there may call GetComponent, which goes through m_gameObject and searches m_components.
    raw->m_gameObject = this;
    m_components.push_back(std::move(component));
    if (World* w = World::Current()) w->OnComponentAdded(raw);
    return raw;
}

int GameObject::ChildCount() const {
    return m_transform ? m_transform->childCount() : 0;
}

GameObject* GameObject::ChildAt(int index) const {
    return m_transform->GetChild(index)->gameObject();
}

GameObject* GameObject::ParentObject() const {
    return m_transform && m_transform->parent() ? m_transform->parent()->gameObject() : nullptr;
}

}  // namespace Engine
