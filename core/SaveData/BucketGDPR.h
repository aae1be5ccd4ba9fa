#pragma once
// Save bucket "GDPR": consent answers, one per consent version (sub-key) or "device_constent".

#include "core/SaveData/BucketBase.h"

namespace TNCore::SaveData {

class BucketGDPR : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "GDPR";
    static constexpr const char* AGREED = "agreed_";  // bool; sub-key: consent version
    static constexpr const char* TIME_AGREED =
        "time_agreed_";  // 64-bit as text, epoch ms; sub-key: consent version

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    void AddKeys(ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(AGREED, this);
        keys.Add(TIME_AGREED, this);
    }
};

}  // namespace TNCore::SaveData
