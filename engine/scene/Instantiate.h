#pragma once
// Cloning objects and templates. The clone copies the name (with "(Clone)" appended), tag,
// layer, active flag, local pose, every component with its
// reflected fields, and the children; references that pointed inside the copied hierarchy
// point to the matching clones, others keep their targets. Unregistered fields keep the
// component's constructor defaults.

#include "engine/scene/GameObject.h"

namespace Engine {

/// Clones `original` under `parent` (null: root of the active scene), keeping its local pose
/// relative to the new parent. The clone wakes at once when active in the hierarchy.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
/// Same, placing the clone's world pose.
GameObject* Instantiate(const GameObject* original, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);

/// Clones the object of `original` and returns the clone's matching component.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
    if (!original) return nullptr;
    const GameObject* source = original->gameObject();
    GameObject* clone = Instantiate(source, parent);
    if (!clone) return nullptr;
    // The matching component is the one at the same index on the clone.
    const auto& from = source->components();
    const auto& to = clone->components();
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        if (from[i].get() == original) return dynamic_cast<T*>(to[i].get());
    }
    return clone->GetComponent<T>();
}

}  // namespace Engine
