#pragma once
// Save bucket "BUCKET_GAMEPLAYSUBMODULE": the game's progress, coins, prize box, cosmetics and
// upgrades. Every other part of the game reads and writes these values by key through the save
// store and never names the bucket.

#include "core/SaveData/BucketBase.h"

class BucketGameplaySubmodule : public TNCore::SaveData::BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_GAMEPLAYSUBMODULE";
    static constexpr const char* SIMPLE_BANK_MONEY = "simple_bank_money";  // 64-bit as text: coins
    static constexpr const char* PROGRESS_MANAGER_LEVEL =
        "progress_manager_level";  // int: current level index
    static constexpr const char* PROGRESS_MANAGER_STAGE =
        "progress_manager_stage";  // int: current stage
    static constexpr const char* UPGRADE_MANAGER_UPGRADE =
        "upgrade_manager_upgrade";  // int; sub-key: upgrade name
    static constexpr const char* WHILE_AWAY_TIME_STAMP =
        "while_away_time_stamp";  // int: epoch seconds
    static constexpr const char* UPGRADE_PURCHASED =
        "upgrade_purchased";  // bool; sub-key: upgrade type
    static constexpr const char* UPGRADE_UNAFFORD_COST =
        "upgrade_unafford_cost";  // int; sub-key: upgrade type
    static constexpr const char* UNLOCKED_ITEMS =
        "unlocked_items";  // list of text; sub-key: cosmetic
    static constexpr const char* SKIPPED_ITEMS =
        "skipped_items";  // list of text; sub-key: cosmetic
    static constexpr const char* CURRENT_COSMETIC = "current_cosmetic";  // text; sub-key: cosmetic
    static constexpr const char* PRIZE_BOX_KEYS = "prize_box_keys";      // int: keys held
    static constexpr const char* PRIZE_BOX_CURRENT_INDEX =
        "prize_box_current_index";  // int: position in the prize order
    static constexpr const char* PROGRESS_REWARD_CURRENT_PROGRESS =
        "progress_reward_current_progress";  // float; sub-key: cosmetic client id
    static constexpr const char* SEEN_COSMETICS =
        "seen_cosmetics";  // list of text; sub-key: cosmetic
    static constexpr const char* DOUBLE_BUTTON_IGNORE_COUNT =
        "double_button_ignore_count";  // int; sub-key: earnings type
    static constexpr const char* VISITS_TO_PRIZE_BOX_SCREEN = "visits_to_prize_box_screen";  // int
    static constexpr const char* COSMETIC_UNLOCK_INDEX =
        "cosmetic_unlock_index";  // int: start of the cosmetic search; never written
    static constexpr const char* VISITS_TO_PRIZE_BOX_SCREEN_NO_COSMETIC =
        "visits_to_prize_box_screen_no_cosmetic";  // int
    static constexpr const char* UPGRADE_AFFORD_COST =
        "upgrade_afford_cost";  // int; sub-key: upgrade type

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    void AddKeys(TNCore::SaveData::ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(SIMPLE_BANK_MONEY, this);
        keys.Add(PROGRESS_MANAGER_LEVEL, this);
        keys.Add(PROGRESS_MANAGER_STAGE, this);
        keys.Add(UPGRADE_MANAGER_UPGRADE, this);
        keys.Add(WHILE_AWAY_TIME_STAMP, this);
        keys.Add(UPGRADE_PURCHASED, this);
        keys.Add(UPGRADE_UNAFFORD_COST, this);
        keys.Add(UNLOCKED_ITEMS, this);
        keys.Add(SKIPPED_ITEMS, this);
        keys.Add(CURRENT_COSMETIC, this);
        keys.Add(PRIZE_BOX_KEYS, this);
        keys.Add(PRIZE_BOX_CURRENT_INDEX, this);
        keys.Add(PROGRESS_REWARD_CURRENT_PROGRESS, this);
        keys.Add(SEEN_COSMETICS, this);
        keys.Add(DOUBLE_BUTTON_IGNORE_COUNT, this);
        keys.Add(VISITS_TO_PRIZE_BOX_SCREEN, this);
        keys.Add(COSMETIC_UNLOCK_INDEX, this);
        keys.Add(VISITS_TO_PRIZE_BOX_SCREEN_NO_COSMETIC, this);
        keys.Add(UPGRADE_AFFORD_COST, this);
    }
};
