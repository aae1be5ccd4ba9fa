/*
 * Names one preferences entry and registers its single value key with the store's map, while
 * loading, saving and merging come from BucketBase.
 */
#pragma once
// Save bucket "BUCKET_HAPTIC_MANAGER": the haptics switch.

#include "core/SaveData/BucketBase.h"

namespace TNCore::SaveData {

class BucketHaptic : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_HAPTIC_MANAGER";
    static constexpr const char* HAPTIC_ENABLED = "haptic_enabled";  // bool

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    void AddKeys(ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(HAPTIC_ENABLED, this);
    }
};

}  // namespace TNCore::SaveData
