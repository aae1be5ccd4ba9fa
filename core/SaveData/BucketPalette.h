#pragma once
// Save bucket "BUCKET_PALETTE": the colour-blind switch; nothing creates this bucket.

#include "core/SaveData/BucketBase.h"

namespace TNCore::SaveData {

class BucketPalette : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_PALETTE";
    static constexpr const char* COLOR_BLIND_ON = "COLOR_BLIND_ON";

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    void AddKeys(ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(COLOR_BLIND_ON, this);
    }
};

}  // namespace TNCore::SaveData
