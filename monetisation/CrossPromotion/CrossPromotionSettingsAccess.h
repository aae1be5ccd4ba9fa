#pragma once
// The settings group "crossPromotionGlobalSettings" as it stands now: read at each use, so a
// settings document that arrives after start-up (a fresh install) is what the house ads use.

#include <memory>

#include "settings/CrossPromotionSettings.h"

namespace TNCrossPromotion {

/// The current group; its constructor defaults without a settings document or service.
std::shared_ptr<const TNGameSettings::CrossPromotionSettings> CurrentCrossPromotionSettings();

}  // namespace TNCrossPromotion
