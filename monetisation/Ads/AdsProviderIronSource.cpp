/*
 * Adapts the ad-mediation SDK to the provider interface in both directions. Calls from the ads
 * manager go to the SDK object, and SDK callbacks are turned into the class-level events of
 * AdsProviderBase. Init comes first, then one Deal method per ad type, which subscribes to that
 * type's callbacks and initialises its ad unit. Banner size, position and placement are only
 * remembered until LoadBanner passes them on together. Without an SDK the adapter still exists,
 * but its operations do nothing and its availability queries answer false.
 */
#include "monetisation/Ads/AdsProviderIronSource.h"

#include <algorithm>

#include "core/Utils/VendorID.h"
#include "engine/io/Log.h"
#include "platform/Services.h"

#ifndef VANTRO_AD_MEDIATION_APP_KEY
// The build can define this macro itself; the definition here applies only when it has not.
#define VANTRO_AD_MEDIATION_APP_KEY ""
#endif

namespace TNAds::Ads {

namespace {
using Callbacks = Platform::AdMediationCallbacks;
}

std::string AdsProviderIronSource::ApplicationKey() {
    return VANTRO_AD_MEDIATION_APP_KEY;
}

// Upper-case digits are refused: "0a1b2c3d" passes, while "0A1B2C3D" fails at its first letter and
// "0a1b2c" fails on length.
bool AdsProviderIronSource::IsWellFormedKey(const std::string& key) {
    return key.size() == 8 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

Platform::BannerSize AdsProviderIronSource::ToSdkSize(BannerSize size) {
    switch (size) {
        case BannerSize::LARGE:
            return Platform::BannerSize::Large;
        case BannerSize::RECTANGULAR:
            return Platform::BannerSize::Rectangle;
        case BannerSize::SMART:
            return Platform::BannerSize::Smart;
        case BannerSize::REGULAR:
            // REGULAR leaves the switch and shares the final return with any value outside the
            // enumeration, so the function has a result on every path.
            break;
    }
    return Platform::BannerSize::Regular;
}

// LARGE and SMART have no placement name, and the empty optional tells LoadBanner's SDK call so.
// This is different from passing an empty name.
std::optional<std::string> AdsProviderIronSource::PlacementNameOf(BannerSize size) {
    switch (size) {
        case BannerSize::LARGE:
        case BannerSize::SMART:
            return std::nullopt;
        case BannerSize::RECTANGULAR:
            return "RECTANGULAR";
        case BannerSize::REGULAR:
            break;
    }
    return "REGULAR";
}

// Answers before returning, and without looking for an SDK. A waterfall can therefore choose this
// provider even where none is installed, which is why the other methods check m_sdk.
void AdsProviderIronSource::CanUseProvider(const std::function<void(bool)>& callback) {
    if (callback) callback(true);
}

AdsProviderIronSource::AdsProviderIronSource()
    : AdsProviderIronSource(Platform::Services::Get<Platform::IAdMediation>()) {}

AdsProviderIronSource::AdsProviderIronSource(std::shared_ptr<Platform::IAdMediation> sdk)
    : m_sdk(std::move(sdk)) {
    // A null SDK is kept rather than refused, so the object stays usable as a provider that shows
    // nothing.
    if (!m_sdk) Engine::Log::Warning("ads: no ad-mediation SDK installed; no network ads");
}

// Unsubscribes from the SDK, which is held by shared pointer and may outlive this adapter.
// Handlers left behind would go on raising the shared events, next to those of any later adapter.
AdsProviderIronSource::~AdsProviderIronSource() {
    if (!m_sdk) return;
    // Every subscription below is keyed on this adapter.
    const Engine::HandlerKey key(this);
    Callbacks& c = m_sdk->Callbacks();
    // Each loop repeats until nothing is left under the key, since a Deal method called twice adds
    // its handlers twice. For ad types that were never set up, the first Remove ends the loop.
    while (c.InterstitialAdReady.Remove(key)) {
    }
    while (c.InterstitialAdLoadFailed.Remove(key)) {
    }
    while (c.InterstitialAdShowSucceeded.Remove(key)) {
    }
    while (c.InterstitialAdShowFailed.Remove(key)) {
    }
    while (c.InterstitialAdClicked.Remove(key)) {
    }
    while (c.InterstitialAdOpened.Remove(key)) {
    }
    while (c.InterstitialAdClosed.Remove(key)) {
    }
    while (c.RewardedVideoAdOpened.Remove(key)) {
    }
    while (c.RewardedVideoAdClosed.Remove(key)) {
    }
    while (c.RewardedVideoAvailabilityChanged.Remove(key)) {
    }
    while (c.RewardedVideoAdStarted.Remove(key)) {
    }
    while (c.RewardedVideoAdEnded.Remove(key)) {
    }
    while (c.RewardedVideoAdRewarded.Remove(key)) {
    }
    while (c.RewardedVideoAdShowFailed.Remove(key)) {
    }
    while (c.RewardedVideoAdClicked.Remove(key)) {
    }
    while (c.BannerAdLoaded.Remove(key)) {
    }
    while (c.BannerAdLoadFailed.Remove(key)) {
    }
    while (c.BannerAdClicked.Remove(key)) {
    }
    while (c.BannerAdScreenPresented.Remove(key)) {
    }
    while (c.BannerAdScreenDismissed.Remove(key)) {
    }
    while (c.BannerAdLeftApplication.Remove(key)) {
    }
}

// Sets the user id before any ad unit is initialised, provided Init precedes the Deal methods.
void AdsProviderIronSource::Init(Engine::GameObject* parent) {
    if (!m_sdk) return;
    m_sdk->SetUserId(TNCore::Utils::VendorID::get());
    m_sdk->AttachEventReceiver(parent);
}

// Requires a non-null m_sdk, which the Deal methods check before calling. The key check only logs:
// the SDK is initialised with the key in either case.
void AdsProviderIronSource::InitialiseUnit(Platform::AdUnit unit) {
    const std::string key = ApplicationKey();
    if (!IsWellFormedKey(key)) {
        Engine::Log::Error(
            "ads: the ad-mediation application key \"" + key +
            "\" is not 8 lower-case hexadecimal characters; set VANTRO_AD_MEDIATION_APP_KEY");
    }
    m_sdk->Init(key, {unit});
}

void AdsProviderIronSource::DealInterstial() {
    if (!m_sdk) return;
    // The adapter's address is the key under which the destructor finds these handlers again. They
    // capture nothing and call static raisers, so they never touch the adapter itself.
    const Engine::HandlerKey key(this);
    Callbacks& c = m_sdk->Callbacks();
    c.InterstitialAdReady.Add(key, [] { OnInterstitialAdReady(); });
    c.InterstitialAdLoadFailed.Add(
        key, [](const Platform::AdError& e) { OnInterstitialAdLoadFailed(e.description); });
    c.InterstitialAdShowSucceeded.Add(key, [] { OnInterstitialAdShowSucceeded(); });
    c.InterstitialAdShowFailed.Add(key, [](const Platform::AdError& e) {
        // Code and text are joined because the event carries a single string: code 7 with "no
        // fill" becomes "7 : no fill".
        OnInterstitialAdShowFailed(std::to_string(e.code) + " : " + e.description);
    });
    c.InterstitialAdClicked.Add(key, [] { OnInterstitialAdClicked(); });
    c.InterstitialAdOpened.Add(key, [] { OnInterstitialAdOpened(); });
    // The SDK callback brings no ad unit, so listeners receive an empty one.
    c.InterstitialAdClosed.Add(key, [] { OnInterstitialAdClosed(std::string()); });
    // Comes after the subscriptions, so that a callback raised during initialisation already has
    // its handler.
    InitialiseUnit(Platform::AdUnit::Interstitial);
}

void AdsProviderIronSource::DealRewards() {
    if (!m_sdk) return;
    const Engine::HandlerKey key(this);
    Callbacks& c = m_sdk->Callbacks();
    // Converts the SDK's placement into the game's type. Handlers hold a copy of this lambda
    // because they outlive the method. The AdPlacement it returns is a temporary that ends with
    // the raise, so a listener that needs it later must copy it.
    auto placement = [](const Platform::AdPlacementInfo& p) {
        return AdPlacement(p.placementName, p.rewardName, p.rewardAmount);
    };
    c.RewardedVideoAdOpened.Add(key, [] { OnRewardedVideoAdOpened(); });
    c.RewardedVideoAdClosed.Add(key, [] { OnRewardedVideoAdClosed(); });
    c.RewardedVideoAvailabilityChanged.Add(
        key, [](bool available) { OnRewardedVideoAvailabilityChanged(available); });
    c.RewardedVideoAdStarted.Add(key, [] { OnRewardedVideoAdStarted(); });
    c.RewardedVideoAdEnded.Add(key, [] { OnRewardedVideoAdEnded(); });
    c.RewardedVideoAdRewarded.Add(key, [placement](const Platform::AdPlacementInfo& p) {
        OnRewardedVideoAdRewarded(placement(p));
    });
    c.RewardedVideoAdShowFailed.Add(key, [](const Platform::AdError& e) {
        // Unlike the interstitial failure, the code stays a separate number, so listeners can
        // compare it.
        OnRewardedVideoAdShowFailed(e.code, e.description);
    });
    c.RewardedVideoAdClicked.Add(key, [placement](const Platform::AdPlacementInfo& p) {
        OnRewardedVideoAdClicked(placement(p));
    });
    InitialiseUnit(Platform::AdUnit::RewardedVideo);
}

void AdsProviderIronSource::DealBanners() {
    if (!m_sdk) return;
    const Engine::HandlerKey key(this);
    Callbacks& c = m_sdk->Callbacks();
    c.BannerAdLoaded.Add(key, [] { OnBannerAdLoaded(); });
    c.BannerAdLoadFailed.Add(
        key, [](const Platform::AdError& e) { OnBannerAdLoadFailed(e.description); });
    c.BannerAdClicked.Add(key, [] { OnBannerAdClicked(); });
    c.BannerAdScreenPresented.Add(key, [] { OnBannerAdScreenPresented(); });
    c.BannerAdScreenDismissed.Add(key, [] { OnBannerAdScreenDismissed(); });
    c.BannerAdLeftApplication.Add(key, [] { OnBannerAdLeftApplication(); });
    InitialiseUnit(Platform::AdUnit::Banner);
}

void AdsProviderIronSource::LoadInterstitial() {
    // An interstitial that is already loaded is kept, and no second load is requested.
    if (m_sdk && !m_sdk->IsInterstitialReady()) m_sdk->LoadInterstitial();
}

bool AdsProviderIronSource::IsInterstitialReady() {
    return m_sdk && m_sdk->IsInterstitialReady();
}

// When nothing is ready this starts a load instead of a show, and the caller gets no return value
// to tell the two apart.
void AdsProviderIronSource::ShowInterstitial(const std::string& location) {
    if (!m_sdk) return;
    if (m_sdk->IsInterstitialReady()) {
        m_sdk->ShowInterstitial(location);
    } else {
        m_sdk->LoadInterstitial();
    }
}

bool AdsProviderIronSource::IsInterstitialPlacementCapped(const std::string& location) {
    return m_sdk && m_sdk->IsInterstitialPlacementCapped(location);
}

bool AdsProviderIronSource::IsRewardedVideoAvailable(const std::string& location) {
    if (!m_sdk) return false;
    // The cap is a matter of one placement, so an empty location skips it and only general
    // availability counts.
    if (!location.empty() && m_sdk->IsRewardedVideoPlacementCapped(location)) return false;
    return m_sdk->IsRewardedVideoAvailable();
}

void AdsProviderIronSource::ShowRewardedVideo(const std::string& location) {
    if (m_sdk) m_sdk->ShowRewardedVideo(location);
}

void AdsProviderIronSource::OnApplicationPause(bool paused) {
    if (m_sdk) m_sdk->OnApplicationPause(paused);
}

void AdsProviderIronSource::SetBannerPosition(BannerPosition position) {
    // Any position other than TOP becomes Bottom. The value is only stored, so it takes effect
    // with the next LoadBanner.
    m_bannerPosition = position == BannerPosition::TOP ? Platform::BannerPosition::Top
                                                       : Platform::BannerPosition::Bottom;
}

// Size and placement are set together so that they match: RECTANGULAR gives Rectangle with the
// placement "RECTANGULAR", while LARGE gives Large with none.
void AdsProviderIronSource::SetBannerSize(BannerSize size) {
    m_bannerSize = ToSdkSize(size);
    m_bannerPlacement = PlacementNameOf(size);
}

void AdsProviderIronSource::LoadBanner() {
    if (m_sdk) m_sdk->LoadBanner(m_bannerSize, m_bannerPosition, m_bannerPlacement);
}

void AdsProviderIronSource::DestroyBanner() {
    if (m_sdk) m_sdk->DestroyBanner();
}

void AdsProviderIronSource::SetConsent(bool consented) {
    if (m_sdk) m_sdk->SetConsent(consented);
}

}  // namespace TNAds::Ads
