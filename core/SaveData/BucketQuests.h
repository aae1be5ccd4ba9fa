/*
 * Gives BucketBase a storage key and puts six value keys into the store's map; the table, disk and
 * server handling are all inherited.
 */
#pragma once
// Save bucket "BUCKET_QUESTS": quest progress; nothing creates this bucket.

#include "core/SaveData/BucketBase.h"

namespace TNCore::SaveData {

class BucketQuests : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_QUESTS";
    static constexpr const char* QUEST_COMPLETE = "questComplete";
    static constexpr const char* QUEST_ACTIVE = "questActive";
    static constexpr const char* SUBQUEST_COMPLETE = "subQuestComplete";
    static constexpr const char* SUBQUEST_STEP = "subQuestStep";
    static constexpr const char* ELEMENT_IS_RUNNING = "elementIsRunning";
    static constexpr const char* OBJECTIVE_ACCUMULATION = "objectiveAccumulation";

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    // A new key constant also needs its own Add line here, or the map never learns of it. The base
    // call adds nothing itself and keeps the base hook in the chain.
    void AddKeys(ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(QUEST_COMPLETE, this);
        keys.Add(QUEST_ACTIVE, this);
        keys.Add(SUBQUEST_COMPLETE, this);
        keys.Add(SUBQUEST_STEP, this);
        keys.Add(ELEMENT_IS_RUNNING, this);
        keys.Add(OBJECTIVE_ACCUMULATION, this);
    }
};

}  // namespace TNCore::SaveData
