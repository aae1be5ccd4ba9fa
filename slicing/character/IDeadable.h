#pragma once
// Something that can die (a sliced enemy); its manager replaces it once it is dead.

namespace Gorvane::CharacterSlicerSamples {

class IDeadable {
public:
    virtual ~IDeadable() = default;
    virtual bool IsDead() const = 0;
};

}  // namespace Gorvane::CharacterSlicerSamples
