#pragma once
// The gameplay tuning that the cannon, its projectiles, aim lines and the multi-shot read each
// time they need it: the current settings document's "gameplaySettings" group, or that group's
// class defaults when the document lacks it or no settings service exists yet.

#include <memory>

#include "settings/GameplaySettings.h"

namespace CannonTuning {

using GameplaySettings = TNGameSettings::GameSettings::GameplaySettings;

std::shared_ptr<const GameplaySettings> Gameplay();

}  // namespace CannonTuning
