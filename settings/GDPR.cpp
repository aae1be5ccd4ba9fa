#include "settings/GDPR.h"

#include <algorithm>
#include <cctype>

namespace TNGameSettings {

const std::vector<TNServer::Text>& GameSettings::GDPR::DefaultEUCountries() {
    // The consent rules cover the whole European Economic Area: Iceland, Liechtenstein and
    // Norway follow the EU members, the United Kingdom and Switzerland.
    static const std::vector<TNServer::Text> s_codes = {
        "GB", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE",
        "GR", "HU", "IE", "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT",
        "RO", "SK", "SI", "ES", "SE", "CH", "AT", "IS", "LI", "NO"};
    return s_codes;
}

bool GameSettings::GDPR::IsRegionInList(std::string_view region) const {
    if (region.empty()) return true;
    std::string upper(region);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The list is taken as the document gives it, so a list of empty codes switches the consent
    // region off. Only a list without a single text (values of another kind, refused entry by
    // entry) is malformed, and reads as the default list.
    const bool usable =
        euCountries && std::any_of(euCountries->begin(), euCountries->end(),
                                   [](const TNServer::Text& code) { return code.has_value(); });
    const std::vector<TNServer::Text>& codes = usable ? *euCountries : DefaultEUCountries();
    return std::any_of(codes.begin(), codes.end(),
                       [&](const TNServer::Text& code) { return code && *code == upper; });
}

void GameSettings::GDPR::AddMappings() {
    AddMapping("enabled", &GDPR::enabled);
    AddMapping("allowNoConsent", &GDPR::allowNoConsent);
    AddMapping("euCountries", &GDPR::euCountries);
    AddMapping("useAltText", &GDPR::useAltText);
    AddMapping("nativeRating", &GDPR::nativeRating);
    AddMapping("useOneTapGDPRPopUp", &GDPR::useOneTapGDPRPopUp);
    AddMapping("showGDPRReminderEveryX", &GDPR::showGDPRReminderEveryX);
    AddMapping("isReminderLocationTopOfScreen", &GDPR::isReminderLocationTopOfScreen);
    AddMapping("isReminderLocationMiddleOfScreen", &GDPR::isReminderLocationMiddleOfScreen);
    AddMapping("isGDPRReminderAutoClose", &GDPR::isGDPRReminderAutoClose);
    AddMapping("gdprAutoCloseTimer", &GDPR::gdprAutoCloseTimer);
    AddMapping("interstitialGlobalCoolDownNoConsentMultiplier",
               &GDPR::interstitialGlobalCoolDownNoConsentMultiplier);
    AddMapping("privacyPolicyLink", &GDPR::privacyPolicyLink);
}

}  // namespace TNGameSettings
