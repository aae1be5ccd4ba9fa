#pragma once
// Helpers on scene objects and their transforms.

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace TransformExtensions {

/// Destroys every child's object, from the last child to the first.
inline void DestroyAllChildren(Engine::Transform* transform) {
    if (!transform) return;
    for (int i = transform->childCount() - 1; i >= 0; --i) {
        if (Engine::Transform* child = transform->GetChild(i))
            Engine::Object::Destroy(child->gameObject());
    }
}

}  // namespace TransformExtensions

namespace SceneObjectExtensions {

/// The T on the object itself, otherwise the first one up its parents; none when there is none.
template <class T>
T* GetComponentInSelfOrFirstParent(const Engine::GameObject* object) {
    return object ? object->GetComponentInParent<T>() : nullptr;
}

}  // namespace SceneObjectExtensions
