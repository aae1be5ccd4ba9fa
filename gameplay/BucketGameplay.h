#pragma once
// Save bucket "BUCKET_GAMEPLAY": the game's gameplay switches and collected level keys. Every other
// part of the game reads and writes these values by key through the save store and never names the
// bucket.

#include "core/SaveData/BucketBase.h"

class BucketGameplay : public TNCore::SaveData::BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_GAMEPLAY";
    static constexpr const char* SAMPLE_LEY = "sample_ley";                // nothing uses it
    static constexpr const char* MULTISHOT_ENABLED = "multishot_enabled";  // bool
    static constexpr const char* MULTISHOT_FTUE_COMPLETE = "multishot_ftue_complete";  // bool
    static constexpr const char* AUDIO_SETTING_TOGGLED =
        "audio_setting_toggled";  // bool: the remote sound default has been applied
    static constexpr const char* KEYS_GIVEN =
        "keys_given";  // bool; sub-key: level index in decimal

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    void AddKeys(TNCore::SaveData::ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(SAMPLE_LEY, this);
        keys.Add(MULTISHOT_ENABLED, this);
        keys.Add(MULTISHOT_FTUE_COMPLETE, this);
        keys.Add(AUDIO_SETTING_TOGGLED, this);
        keys.Add(KEYS_GIVEN, this);
    }
};
