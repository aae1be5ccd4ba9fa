/*
 * Follows the chain from the service to the settings group, where a null at any step yields a
 * newly built default group, so callers can use the result without a null check.
 */
#include "monetisation/CrossPromotion/CrossPromotionSettingsAccess.h"

#include "core/Locator/GameSettingsAccess.h"
#include "core/Revovavo.h"
#include "settings/GameSettings.h"

namespace TNCrossPromotion {

std::shared_ptr<const TNGameSettings::CrossPromotionSettings> CurrentCrossPromotionSettings() {
    auto* access = TNCore::Revovavo::Instance().GameSettings();
    auto settings = access ? access->GetGameSettings() : nullptr;
    auto group = settings ? settings->GetCrossPromotionSettings() : nullptr;
    return group ? group : std::make_shared<const TNGameSettings::CrossPromotionSettings>();
}

}  // namespace TNCrossPromotion
