#pragma once
// The ad-mediation adapter, the game's only ad provider ("IronSource" in the waterfall lists):
// turns the provider interface into calls of the ad-mediation SDK (Platform::IAdMediation, the
// desktop stand-in on a desktop) and the SDK's callbacks into the provider layer's events. One
// instance serves interstitials, rewarded videos and banners; it serves no playable ads. The
// SDK is looked up once, at construction; without one installed the adapter answers "nothing
// ready" and does nothing. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "monetisation/Ads/AdsProviderBase.h"
#include "platform/IAdMediation.h"

namespace TNAds::Ads {

class AdsProviderIronSource : public AdsProviderBase {
public:
    static constexpr const char* PROVIDER_NAME = "IronSource";

    /// The build's application key of the SDK (8 lower-case hexadecimal characters).
    static std::string ApplicationKey();
    /// Whether a key has the SDK's form.
    static bool IsWellFormedKey(const std::string& key);
    /// The SDK size and the placement name sent with a banner load of that size.
    static Platform::BannerSize ToSdkSize(BannerSize size);
    static std::optional<std::string> PlacementNameOf(BannerSize size);

    /// Answers true at once.
    static void CanUseProvider(const std::function<void(bool)>& callback);

    AdsProviderIronSource();
    /// Over a given SDK (tests); none behaves as no SDK installed.
    explicit AdsProviderIronSource(std::shared_ptr<Platform::IAdMediation> sdk);
    ~AdsProviderIronSource() override;
    AdsProviderIronSource(const AdsProviderIronSource&) = delete;
    AdsProviderIronSource& operator=(const AdsProviderIronSource&) = delete;

    void Init(Engine::GameObject* parent) override;
    void DealInterstial() override;
    void DealRewards() override;
    void DealBanners() override;
    void DealPlayable() override {}
    std::string GetProviderName() const override { return PROVIDER_NAME; }

    void LoadInterstitial() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial(const std::string& location) override;
    bool IsInterstitialPlacementCapped(const std::string& location) override;
    bool IsRewardedVideoAvailable(const std::string& location) override;
    void ShowRewardedVideo(const std::string& location) override;
    void OnApplicationPause(bool paused) override;
    void SetBannerPosition(BannerPosition position) override;
    void SetBannerSize(BannerSize size) override;
    void LoadBanner() override;
    void DestroyBanner() override;
    void SetConsent(bool consented) override;

private:
    void InitialiseUnit(Platform::AdUnit unit);

    std::shared_ptr<Platform::IAdMediation> m_sdk;
    Platform::BannerSize m_bannerSize = Platform::BannerSize::Regular;
    Platform::BannerPosition m_bannerPosition = Platform::BannerPosition::Bottom;
    std::optional<std::string> m_bannerPlacement = "REGULAR";
};

}  // namespace TNAds::Ads
