#pragma once
// Told of every applied cut by the sliceable on the same object (main thread).

#include "engine/scene/GameObject.h"

namespace Gorvane::ObjectSlicer {

class IGvObjectSlicedEvent {
public:
    virtual ~IGvObjectSlicedEvent() = default;
    /// `original` is the sliced object, which is also the negative half `resutlNeg`.
    virtual void ObjectSliced(Engine::GameObject* original, Engine::GameObject* resutlNeg,
                              Engine::GameObject* resultPos) = 0;
};

}  // namespace Gorvane::ObjectSlicer
