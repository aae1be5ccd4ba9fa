#pragma once
// Save bucket "BUCKET_MISSION": mission progress; nothing creates this bucket.

#include "core/SaveData/BucketBase.h"

namespace TNCore::SaveData {

class BucketMission : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_MISSION";
    static constexpr const char* CURRENT_QUEST_INDEX = "current_quest_index";

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    void AddKeys(ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(CURRENT_QUEST_INDEX, this);
    }
};

}  // namespace TNCore::SaveData
