#pragma once
// Save bucket "BUCKET_CLIENT_AB": the client-side A/B groups (sub-key: the test's id).

#include "core/SaveData/BucketBase.h"

namespace TNCore::SaveData {

class BucketClientAB : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_CLIENT_AB";
    static constexpr const char* AB_TEST_GROUP =
        "AB_TEST_GROUP";  // text: the chosen group's client id; sub-key: test id

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    void AddKeys(ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(AB_TEST_GROUP, this);
    }
};

}  // namespace TNCore::SaveData
