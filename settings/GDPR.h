#pragma once
// Settings group "gdpr" (created with the document): whether and where consent is asked.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/GameSettingsClass.h"

namespace TNGameSettings {

struct GameSettings::GDPR : TNServer::ServerObjectBase {
    /// The regions where consent is asked unless a document says otherwise.
    static const std::vector<TNServer::Text>& DefaultEUCountries();

    bool enabled = false;
    bool allowNoConsent = false;
    TNServer::Array<TNServer::Text> euCountries = DefaultEUCountries();
    bool useAltText = false;
    bool nativeRating = false;
    bool useOneTapGDPRPopUp = false;
    std::int32_t showGDPRReminderEveryX = 2;
    bool isReminderLocationTopOfScreen = false;
    bool isReminderLocationMiddleOfScreen = false;
    bool isGDPRReminderAutoClose = false;
    float gdprAutoCloseTimer = 0.f;
    /// Factor on the interstitial cool-down when consent is enabled, answered and refused.
    float interstitialGlobalCoolDownNoConsentMultiplier = 1.f;
    TNServer::Text privacyPolicyLink;

    /// Whether consent applies in the device region: an empty region counts as inside, others
    /// are compared upper-cased. A list without any code reads as the default list.
    bool IsRegionInList(std::string_view region) const;

    void AddMappings() override;
};

}  // namespace TNGameSettings
