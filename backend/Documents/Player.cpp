/*
 * Ties JSON keys to the player document's fields. The player maps its own values and a list of
 * acquisition records, whose elements bring their own mappings.
 */
#include "backend/Documents/Player.h"

namespace TNServer::Requests {

void Player::Acquisition::AddMappings() {
    AddMapping("status", &Acquisition::status);
    AddMapping("source", &Acquisition::source);
    AddMapping("source_hash", &Acquisition::sourceHash);
    AddMapping("campaign", &Acquisition::campaign);
    AddMapping("campaign_hash", &Acquisition::campaignHash);
}

void Player::AddMappings() {
    // This override replaces the base version, so without this call whatever ServerObjectDocument
    // maps itself would be left out of a player document.
    ServerObjectDocument::AddMappings();
    AddMapping("country", &Player::country);
    AddMapping("push_notification_token", &Player::pushNotificationToken);
    AddMapping("status", &Player::status);
    AddMapping("last_active", &Player::lastActive);
    AddMapping("player_type", &Player::playerType);
    AddMapping("acquisition", &Player::acquisition);
    AddMapping("record_analytics", &Player::recordAnalytics);
    AddMapping("advertising_id", &Player::advertisingID);
    AddMapping("vendor_id", &Player::vendorID);
    AddMapping("pristine_player", &Player::pristinePlayer);
    AddMapping("facebook_business_token", &Player::facebookBusinessToken);
}

}  // namespace TNServer::Requests
