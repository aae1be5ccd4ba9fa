#pragma once
// Save bucket "BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE": the analytics events stored while offline,
// in pages.

#include "core/SaveData/BucketBase.h"

namespace TNCore::SaveData {

class BucketAnalyticsProviderLocalStorage : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE";
    static constexpr const char* ITEM_COUNT = "item_count";  // int: number of stored pages
    static constexpr const char* ITEM_JSON =
        "item_json";  // text: one page of events; sub-key: page number from 0

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    void AddKeys(ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(ITEM_COUNT, this);
        keys.Add(ITEM_JSON, this);
    }
};

}  // namespace TNCore::SaveData
