#pragma once
// Finds, on a clone, the component that matches one of the original's.

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Gorvane::ObjectSlicer {

class GvSlicerHelper {
public:
    /// The component of type T at the same child path under `cloneRoot` as `component` is under
    /// `originalRoot`, and at the same index among that object's components of type T. Null when
    /// the hierarchies differ or the component is not under `originalRoot`.
    template <class T>
    static T* GetSameComponentForDuplicate(const T* component,
                                           const Engine::GameObject* originalRoot,
                                           const Engine::GameObject* cloneRoot) {
        if (!component || !originalRoot || !cloneRoot) return nullptr;
        std::vector<int> path;
        const Engine::GameObject* at = component->gameObject();
        while (at && at != originalRoot) {
            const Engine::GameObject* parent = at->ParentObject();
            if (!parent) return nullptr;
            int index = -1;
            for (int i = 0; i < parent->ChildCount(); ++i)
                if (parent->ChildAt(i) == at) index = i;
            if (index < 0) return nullptr;
            path.push_back(index);
            at = parent;
        }
        if (!at) return nullptr;
        const Engine::GameObject* target = cloneRoot;
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            if (*it >= target->ChildCount()) return nullptr;
            target = target->ChildAt(*it);
        }
        const auto own = component->gameObject()->template GetComponents<T>();
        const auto other = target->template GetComponents<T>();
        for (std::size_t i = 0; i < own.size(); ++i)
            if (own[i] == component) return i < other.size() ? other[i] : nullptr;
        return nullptr;
    }
};

}  // namespace Gorvane::ObjectSlicer
