/*
 * Gives the house-ad components their shared access to the network state, audio, link opener and
 * analytics. Each helper looks its service up at the time of the call and copes with a missing
 * one: the network counts as present, while sound, link and event are dropped.
 */
#include "monetisation/CrossPromotion/CrossPromotionHelpers.h"

#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "engine/io/Log.h"
#include "platform/ILinkOpener.h"
#include "platform/IReachability.h"
#include "platform/LinkPolicy.h"
#include "platform/Services.h"

namespace TNCrossPromotion::Helpers {

namespace {
constexpr int CHANNEL_SFX = 2;
}

bool HasInternet() {
    auto reachability = Platform::Services::Get<Platform::IReachability>();
    // Only a definite NotReachable counts as offline.
    return !reachability ||
           reachability->InternetReachability() != Platform::Reachability::NotReachable;
}

void PlayButtonSound() {
    auto* audio = TNCore::Revovavo::Instance().Audio();
    TNAudio::AudioSoundList* sounds = audio ? audio->AudioSoundList() : nullptr;
    // Both the audio service and its sound list may be absent; the button then stays silent.
    if (sounds) audio->PlaySFX(sounds->ButtonNegative, 0, true, false, nullptr, CHANNEL_SFX, 1.f);
}

bool OpenAdLink(const std::string& url) {
    // The link comes from the backend: it is checked here too, so a refused one is reported
    // with the ad instead of vanishing in the opener.
    if (!Platform::LinkPolicy::IsAllowed(url)) {
        Engine::Log::Warning("house ad link '" + url +
                             "' is not opened: only http(s), mailto and store links are");
        return false;
    }
    auto opener = Platform::Services::Get<Platform::ILinkOpener>();
    // False also when no opener is registered, so true means that the opener accepted the link.
    return opener && opener->OpenURL(url);
}

void SendAdEvent(const std::string& event, const std::string& adName,
                 const std::string* analyticsLocation) {
    auto* analytics = TNCore::Revovavo::Instance().Analytics();
    if (!analytics) return;
    std::vector<TNCore::Revovavo::AnalyticsAccess::Param> params;
    params.push_back({"name", TNCore::Utils::JsonValue(adName)});
    // A null pointer leaves the "location" parameter out, whereas an empty string is still sent as
    // a value.
    if (analyticsLocation)
        params.push_back({"location", TNCore::Utils::JsonValue(*analyticsLocation)});
    analytics->SendEvent(event, params);
}

}  // namespace TNCrossPromotion::Helpers
