/*
 * Looks the settings service up on every call, so callers move from the shared defaults to real
 * settings once the service exists.
 */
#include "gameplay/Cannon/CannonTuning.h"

#include "core/Tarnel.h"
#include "settings/GameSettings.h"

namespace CannonTuning {

std::shared_ptr<const GameplaySettings> Gameplay() {
    if (auto settings = Tarnel::GetGameSettings()) return settings->GetGameplaySettings();
    static const std::shared_ptr<const GameplaySettings> s_defaults =
        std::make_shared<const GameplaySettings>();
    return s_defaults;
}

}  // namespace CannonTuning
