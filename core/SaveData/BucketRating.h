#pragma once
// Save bucket "BUCKET_RATING": whether the rate-us prompt has been shown.

#include "core/SaveData/BucketBase.h"

namespace TNCore::SaveData {

class BucketRating : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_RATING";
    static constexpr const char* RATING_SHOWN = "RATING_SHOWN";  // bool

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    void AddKeys(ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(RATING_SHOWN, this);
    }
};

}  // namespace TNCore::SaveData
