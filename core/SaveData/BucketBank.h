#pragma once
// Save bucket "BUCKET_BANK": bank values of an older economy; nothing creates this bucket.

#include "core/SaveData/BucketBase.h"

namespace TNCore::SaveData {

class BucketBank : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_BANK";
    static constexpr const char* BANK_CURRENCY_AMMOUNT = "bank_currency_ammount";
    static constexpr const char* BANK_CURRENCY_GIFT_REGISTRATION =
        "bank_currency_gift_registration";

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    void AddKeys(ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(BANK_CURRENCY_AMMOUNT, this);
        keys.Add(BANK_CURRENCY_GIFT_REGISTRATION, this);
    }
};

}  // namespace TNCore::SaveData
