#pragma once
// Save bucket "BUCKET_CROSS_PROMOTION": the cross-promotion locations' counters and display state
// (sub-key: location name).

#include "core/SaveData/BucketBase.h"

namespace TNCore::SaveData {

class BucketCrossPromotion : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_CROSS_PROMOTION";
    static constexpr const char* CROSSPROMO_BOOT_COUNTER =
        "interstitial_boot_counter";  // int; sub-key: location
    static constexpr const char* CROSSPROMO_BOOT_FIRST =
        "interstitial_boot_first";  // bool; sub-key: location
    static constexpr const char* INTERSTITITAL_SHOWN_TIMESTAMP =
        "interstitial_shown_timestamp";  // 64-bit as text, epoch seconds
    static constexpr const char* INTERSTITITAL_SHOWN_THIS_SESSION =
        "interstitial_shown_this_session";                               // registered only
    static constexpr const char* CROSSPROMO_ADD_FIRST = "banner_first";  // bool; sub-key: location
    static constexpr const char* CROSSPROMO_ADD_COUNTER =
        "banner_counter";  // int; sub-key: location
    static constexpr const char* PROMOTION_HASH =
        "CrossPromotionLocHash";  // text; sub-key: location
    static constexpr const char* PROMOTION_INDEX =
        "CrossPromotionLocIndex";  // int; sub-key: location
    static constexpr const char* PROMOTION_DAY =
        "CrossPromotionLocDay";  // int, day of the year; sub-key: location

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    void AddKeys(ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(CROSSPROMO_BOOT_COUNTER, this);
        keys.Add(CROSSPROMO_BOOT_FIRST, this);
        keys.Add(INTERSTITITAL_SHOWN_TIMESTAMP, this);
        keys.Add(INTERSTITITAL_SHOWN_THIS_SESSION, this);
        keys.Add(CROSSPROMO_ADD_FIRST, this);
        keys.Add(CROSSPROMO_ADD_COUNTER, this);
        keys.Add(PROMOTION_HASH, this);
        keys.Add(PROMOTION_INDEX, this);
        keys.Add(PROMOTION_DAY, this);
    }
};

}  // namespace TNCore::SaveData
