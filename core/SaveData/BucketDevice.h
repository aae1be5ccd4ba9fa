#pragma once
// Save bucket "BUCKET_DEVICE": the install's vendor id, created once per install.

#include "core/SaveData/BucketBase.h"

namespace TNCore::SaveData {

class BucketDevice : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_DEVICE";
    static constexpr const char* VENDOR_ID = "vendor_id";  // text

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    void AddKeys(ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(VENDOR_ID, this);
    }

    void ProcessDataFromDisk() override {}
};

}  // namespace TNCore::SaveData
