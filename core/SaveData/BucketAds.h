#pragma once
// Save bucket "BUCKET_ADS": advert counters that are registered only; nothing reads or writes them.

#include "core/SaveData/BucketBase.h"

namespace TNCore::SaveData {

class BucketAds : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_ADS";
    static constexpr const char* ADS_WATCHED = "ads_watched";            // registered only
    static constexpr const char* FREE_NO_ADS_TIME = "free_no_ads_time";  // registered only

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    void AddKeys(ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(ADS_WATCHED, this);
        keys.Add(FREE_NO_ADS_TIME, this);
    }
};

}  // namespace TNCore::SaveData
