#pragma once
// Save bucket "BUCKET_SPECIAL_OFFER": the special-offer rules' stamps and counters (sub-key: offer
// object id).

#include "core/SaveData/BucketBase.h"

namespace TNCore::SaveData {

class BucketSpecialOffer : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_SPECIAL_OFFER";
    static constexpr const char* LAST_OFFER_TIME = "last_offer_time";  // 64-bit as text, epoch ms
    static constexpr const char* REPEAT_COOLDOWN_BOOTS_AT_LAST_SHOWN =
        "repeat_cooldown_boots_at_last_shown";  // int; sub-key: offer id
    static constexpr const char* REPEAT_COOLDOWN_SESSIONS_AT_LAST_SHOWN =
        "repeat_cooldown_sessions_at_last_shown";  // int; sub-key: offer id
    static constexpr const char* REPEAT_COOLDOWN_LAST_SHOWN_TIME =
        "repeat_cooldown_last_shown_time";  // 64-bit as text; sub-key: offer id
    static constexpr const char* REPEAT_SHOWN_COUNT =
        "repeat_shown_count";  // int; sub-key: offer id

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    void AddKeys(ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(LAST_OFFER_TIME, this);
        keys.Add(REPEAT_COOLDOWN_BOOTS_AT_LAST_SHOWN, this);
        keys.Add(REPEAT_COOLDOWN_SESSIONS_AT_LAST_SHOWN, this);
        keys.Add(REPEAT_COOLDOWN_LAST_SHOWN_TIME, this);
        keys.Add(REPEAT_SHOWN_COUNT, this);
    }

    void TransferAnyKeysToAnotherBucket() override {}
};

}  // namespace TNCore::SaveData
