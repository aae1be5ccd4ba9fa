#pragma once
// Lets a platform bridge run code every frame of the current World (in its input phase) and
// deliver answers on the main thread, without the World knowing about platform code. A bridge
// attaches with an owner token; the tick stops by itself once the owner is gone, so a bridge
// that dies before the World leaves nothing dangling.

#include <functional>
#include <memory>

namespace Platform {

class FrameTicker {
public:
    using Tick = std::function<void(float unscaledDelta)>;

    /// Runs `tick` every frame of the current World while `owner` lives. Attaching the same
    /// owner again to the same World does nothing. False when no World exists.
    static bool Attach(const std::shared_ptr<void>& owner, Tick tick);
};

}  // namespace Platform
