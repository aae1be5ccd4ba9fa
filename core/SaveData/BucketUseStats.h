#pragma once
// Save bucket "BUCKET_USE_STATS": the usage statistics' counters and stamps;
// "interstitials_watched" is counted up by the ads manager.

#include "core/SaveData/BucketBase.h"

namespace TNCore::SaveData {

class BucketUseStats : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_USE_STATS";
    static constexpr const char* SESSION_COUNT = "stats_session_count";  // int
    static constexpr const char* BOOT_COUNT = "stats_boot_count";        // int
    static constexpr const char* INSTALL_TIME = "stats_install_time";    // 64-bit as text, epoch ms
    static constexpr const char* SESSION_COUNT_THIS_VERSION =
        "stats_session_count_this_version";                                                  // int
    static constexpr const char* BOOT_COUNT_THIS_VERSION = "stats_boot_count_this_version";  // int
    static constexpr const char* SESSION_FINISHED_TIME_STAMP =
        "stats_session_finished_time_stamp";  // 64-bit as text, epoch ms
    static constexpr const char* ACCUMULATIVE_SESSION_TIME =
        "accumulative_session_time";  // 64-bit as text, ms
    static constexpr const char* TOTAL_NUMBER_OF_PLAYS = "total_number_of_plays";        // int
    static constexpr const char* INTERSTITIALS_WATCHED = "interstitials_watched";        // int
    static constexpr const char* CURRENT_INSTALL_VERSION = "current_install_version";    // text
    static constexpr const char* ORIGINAL_INSTALL_VERSION = "original_install_version";  // text

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    void AddKeys(ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(SESSION_COUNT, this);
        keys.Add(BOOT_COUNT, this);
        keys.Add(INSTALL_TIME, this);
        keys.Add(SESSION_COUNT_THIS_VERSION, this);
        keys.Add(BOOT_COUNT_THIS_VERSION, this);
        keys.Add(SESSION_FINISHED_TIME_STAMP, this);
        keys.Add(ACCUMULATIVE_SESSION_TIME, this);
        keys.Add(TOTAL_NUMBER_OF_PLAYS, this);
        keys.Add(INTERSTITIALS_WATCHED, this);
        keys.Add(CURRENT_INSTALL_VERSION, this);
        keys.Add(ORIGINAL_INSTALL_VERSION, this);
    }
};

}  // namespace TNCore::SaveData
