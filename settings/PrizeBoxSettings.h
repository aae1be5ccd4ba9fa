#pragma once
// Settings group "prizeBoxSettings": keys given by levels, chest amounts and the cosmetic chest.
// The helpers below are the readings that stay defined for any document: an interval of 0 or
// less gives no keys, a step back of 0 or less steps by 1, and an empty list gives nothing.

#include <cstdint>

#include "settings/GameSettingsClass.h"

namespace TNGameSettings {

struct GameSettings::PrizeBoxSettings : TNServer::ServerObjectBase {
    std::int32_t giveKeyEveryX = 0;
    /// Base coin amounts of the chests.
    TNServer::Array<std::int32_t> prizeOrder;
    /// Per visit of the box, the ordinal of the opened chest that holds the cosmetic.
    TNServer::Array<std::int32_t> cosmeticUnlockOrder;
    TNServer::Text adLocation;
    /// Delay of the close button, milliseconds (used as whole seconds).
    std::int64_t timeBeforeNoThanksAppears = 0;
    std::int32_t forceCosmeticAfterX = 0;
    std::int32_t repeatLastXPrizeOrder = 0;
    bool enabled = false;
    std::int32_t repeatLastCosmeticUnlockOrder = 0;
    float prizeOrderScalar = 1.f;

    /// Whether the level with this index gives a key (while the box is enabled): not level 0,
    /// and a multiple of a positive giveKeyEveryX.
    bool GivesKeyOnLevel(std::int32_t levelIndex) const;
    /// The amount of the chest at `index` on the box's visit `visits` (0 for the first):
    /// prizeOrderScalar x (visits + 1) x the base amount, rounded to even; 0 with no prizes.
    std::int32_t GetPrizeAmount(std::int32_t index, std::int32_t visits) const;
    /// The chest ordinal holding the cosmetic on visit `visits`; -1 when the list is empty.
    std::int32_t GetCosmeticUnlockOrdinal(std::int32_t visits) const;
    /// The close button's delay in whole seconds, never negative.
    std::int64_t GetTimeBeforeNoThanksSeconds() const;

    void AddMappings() override;
};

}  // namespace TNGameSettings
