#include "platform/FrameTicker.h"

#include <algorithm>
#include <vector>

#include "engine/scene/World.h"

namespace Platform {

namespace {
// Per-World list of ticks; lives as a World system, so a new World starts with none.
struct TickerSystem {
    struct Entry {
        std::weak_ptr<void> owner;
        const void* key;
        FrameTicker::Tick tick;
    };
    std::vector<Entry> entries;
    bool hooked = false;

    void Run(float delta) {
        // Ticks may attach new owners; run a snapshot and prune the expired ones afterwards.
        const std::vector<Entry> snapshot = entries;
        for (const Entry& e : snapshot) {
            if (auto alive = e.owner.lock()) e.tick(delta);
        }
        std::erase_if(entries, [](const Entry& e) { return e.owner.expired(); });
    }
};
}  // namespace

bool FrameTicker::Attach(const std::shared_ptr<void>& owner, Tick tick) {
    Engine::World* world = Engine::World::Current();
    if (!world || !owner) return false;
    TickerSystem& system = world->System<TickerSystem>();
    if (!system.hooked) {
        system.hooked = true;
        // Hooks are dropped before systems when the World ends, so this never dangles.
        // Ad countdowns run while the game is paused (time scale 0): pass real seconds.
        world->AddHook(Engine::FramePhase::Input,
                       [&system, world](float) { system.Run(world->TimeData().unscaledDelta); });
    }
    const bool known =
        std::any_of(system.entries.begin(), system.entries.end(),
                    [&](const auto& e) { return e.key == owner.get() && !e.owner.expired(); });
    if (!known) system.entries.push_back({owner, owner.get(), std::move(tick)});
    return true;
}

}  // namespace Platform
