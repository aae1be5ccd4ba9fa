#pragma once
// Save bucket "BUCKET_PRODUCTS": product values that are registered only.

#include "core/SaveData/BucketBase.h"

namespace TNCore::SaveData {

class BucketProducts : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_PRODUCTS";
    static constexpr const char* VIDEO_REWARD_KEY = "VIDEO_REWARD_KEY_";  // registered only

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    void AddKeys(ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(VIDEO_REWARD_KEY, this);
    }
};

}  // namespace TNCore::SaveData
