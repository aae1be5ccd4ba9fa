/*
 * Binds the JSON keys of house ads and their locations to the members that hold them. Both records
 * add the shared document mappings first and then their own.
 */
#include "backend/Documents/CrossPromotionDocuments.h"

namespace TNServer::Requests {

void CrossPromotionAd::AddMappings() {
    ServerObjectDocument::AddMappings();
    AddMapping("location_id", &CrossPromotionAd::locationId);
    AddMapping("name", &CrossPromotionAd::name);
    AddMapping("ad_index", &CrossPromotionAd::adIndex);
    AddMapping("video_url", &CrossPromotionAd::videoUrl);
    AddMapping("loop_count", &CrossPromotionAd::loopCount);
    AddMapping("status", &CrossPromotionAd::status);
    // This key and "timer_ms" differ from their member names, so renaming a member must leave the
    // key text alone.
    AddMapping("actioned_url", &CrossPromotionAd::actionUrl);
    AddMapping("backup_image_url", &CrossPromotionAd::backupImageUrl);
    AddMapping("timer_ms", &CrossPromotionAd::timer);
}

void CrossPromotionLocationInfo::AddMappings() {
    ServerObjectDocument::AddMappings();
    AddMapping("name", &CrossPromotionLocationInfo::name);
    AddMapping("mute", &CrossPromotionLocationInfo::mute);
    AddMapping("show_ads", &CrossPromotionLocationInfo::showAds);
    AddMapping("daily_reset", &CrossPromotionLocationInfo::dailyReset);
    // Kept as a raw table because its keys vary by place; GetParam reads single values out of it
    // by type.
    AddMapping("custom_settings", &CrossPromotionLocationInfo::customSettings);
}

}  // namespace TNServer::Requests
