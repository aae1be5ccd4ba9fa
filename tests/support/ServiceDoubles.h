/*
 * Stands in for the game's services by pairing each service interface with RecordingDouble, whose
 * Note appends one string per recorded call. Doubles given the same journal interleave their
 * entries in call order, which is what lets a test compare the order across services. Answers come
 * from public fields or are fixed, and no double carries out the real work of its service.
 * Callbacks are either dropped, run before the call returns, or, for a user requested ad, held
 * until the test calls FinishVideo. Several plain getters leave no entry.
 */
#pragma once
// Recording doubles of the services the start-up sequence builds and the locator reaches. Each
// writes "Service.Operation(arguments)" to a shared journal, so tests can check call orders across
// services, and answers from fields the test sets.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Services/IAdsManager.h"
#include "core/Services/IAnalyticsHandler.h"
#include "core/Services/IAnalyticsManager.h"
#include "core/Services/IAudioManager.h"
#include "core/Services/IClientABTestSystem.h"
#include "core/Services/ICoreUI.h"
#include "core/Services/ICrossPromotionDisplay.h"
#include "core/Services/ICrossPromotionManager.h"
#include "core/Services/IGDPRManager.h"
#include "core/Services/IGameSettingsManager.h"
#include "core/Services/IHapticsManager.h"
#include "core/Services/IMarketManager.h"
#include "core/Services/INetworkSettingsManager.h"
#include "core/Services/IPlayerHandler.h"
#include "core/Services/IRatingsManager.h"
#include "core/Services/IServer.h"
#include "core/Services/ITextManager.h"
#include "engine/scene/Component.h"

namespace TestSupport {

/// Every call the doubles received, in order.
using CallJournal = std::vector<std::string>;

// Holds a plain pointer to the journal and never frees it, so the journal must outlive the last
// recorded call. There is no lock around the append, so doubles sharing a journal must not be
// called from several threads at once.
class RecordingDouble {
public:
    explicit RecordingDouble(CallJournal* journal) : m_journal(journal) {}
    // Const so that const overrides such as IsForceABTestMode can record too; the constness covers
    // the pointer, not the vector behind it. Without a journal the entry is dropped and the double
    // still answers.
    void Note(const std::string& call) const {
        if (m_journal) m_journal->push_back(call);
    }
    // Affects later calls only: entries already written stay in the old journal. Null turns
    // recording off.
    void SetJournal(CallJournal* journal) { m_journal = journal; }

private:
    CallJournal* m_journal;
};

// Used in place of std::to_string, which would print a bool as 1 or 0.
std::string Flag(bool value);

// GetAuthPlayerId and IsCurrentEnvironmentLive answer from their fields without an entry, so
// reading them does not disturb an expected call order.
class ServerDouble : public TNServer::IServer, public RecordingDouble {
public:
    using RecordingDouble::RecordingDouble;
    void Initialise(IDelegate* d) override {
        // Records whether a delegate was given, not its address, which could differ from run to
        // run. The std::string wrapper is needed because two character pointers cannot be added.
        Note(std::string("Server.Initialise(") + (d ? "delegate" : "none") + ")");
    }
    void TryInitialiseForceABSystem() override { Note("Server.TryInitialiseForceABSystem"); }
    bool IsForceABTestMode() const override {
        // The query itself is recorded, so a test can see at which point of a sequence the mode
        // was asked for.
        Note("Server.IsForceABTestMode");
        return forceABTestMode;
    }
    std::string GetAuthPlayerId() const override { return authPlayerId; }
    // The request and all three callbacks are dropped, so a queued request never completes or
    // fails. Each call returns the same queueKey, even for different requests. Group "boot" with a
    // cacheMs of 0 is recorded as "Server.QueueRequest(boot,0)".
    std::string QueueRequest(const TNServer::Request&, const std::string& group, ErrorCallback,
                             ResponseCallback, ResponseCallback, std::int64_t cacheMs,
                             float responseSeconds) override {
        Note("Server.QueueRequest(" + group + "," + std::to_string(cacheMs) + ")");
        return queueKey;
    }
    void WriteOutCache(bool threaded) override {
        Note("Server.WriteOutCache(" + Flag(threaded) + ")");
    }
    // Goes through the other overload, so it is recorded as "Server.WriteOutCache(false)" and the
    // journal cannot tell the two forms apart.
    void WriteOutCache() override { WriteOutCache(false); }
    bool IsCurrentEnvironmentLive() const override { return live; }
    void DoOnApplicationPause(bool paused) override {
        Note("Server.DoOnApplicationPause(" + Flag(paused) + ")");
    }
    void DoOnApplicationQuit() override { Note("Server.DoOnApplicationQuit"); }

    bool forceABTestMode = false;
    std::string authPlayerId;
    std::string queueKey = "key";
    bool live = true;
};

class ClientABTestSystemDouble : public TNServer::IClientABTestSystem, public RecordingDouble {
public:
    using RecordingDouble::RecordingDouble;
    void Initialise(TNServer::IServer::IDelegate*) override {
        Note("ClientABTestSystem.Initialise");
    }
    // Every non-empty test id gets the same group, "B" unless the test changes it; an empty id
    // gets an empty string. The lookup is not recorded.
    std::string GetGroupIDFromTestID(const std::string& testId) const override {
        return testId.empty() ? std::string() : group;
    }
    // Hands back no table whatever group holds, so callers take their path for an absent
    // assignment.
    std::optional<TNCore::Utils::JsonTable> AssignGroups() override {
        Note("ClientABTestSystem.AssignGroups");
        return std::nullopt;
    }
    std::string group = "B";
};

class PlayerHandlerDouble : public TNServer::IPlayerHandler, public RecordingDouble {
public:
    using RecordingDouble::RecordingDouble;
    void Initialise(TNServer::IServer* server, TNCore::Utils::DeviceSettingsManager* device,
                    TNServer::IClientABTestSystem* ab) override {
        // Each position shows its own dependency or "none": a call with a server and an AB system
        // but no device manager gives "PlayerHandler.Initialise(server,none,ab)".
        Note(std::string("PlayerHandler.Initialise(") + (server ? "server" : "none") + "," +
             (device ? "device" : "none") + "," + (ab ? "ab" : "none") + ")");
    }
    void SetGDPRManager(TNGDPR::IGDPRManager* g) override {
        // A null manager is recorded as "none", so a test can tell clearing the link from setting
        // it.
        Note(std::string("PlayerHandler.SetGDPRManager(") + (g ? "gdpr" : "none") + ")");
    }
};

class TextManagerDouble : public TNLocalisation::Localisation::ITextManager,
                          public RecordingDouble {
public:
    using RecordingDouble::RecordingDouble;
    void Initialise() override { Note("TextManager.Initialise"); }
    // Searches texts from the front, so the first of two equal keys wins. An absent key yields a
    // visible marker instead of an empty string, and lookups leave no entry.
    std::string Get(const std::string& key) override {
        auto it =
            std::find_if(texts.begin(), texts.end(), [&](const auto& p) { return p.first == key; });
        return it == texts.end() ? "-KEY NOT FOUND-" : it->second;
    }
    std::vector<std::pair<std::string, std::string>> texts;
};

class GameSettingsManagerDouble : public TNGameSettings::IGameSettingsManager,
                                  public RecordingDouble {
public:
    using RecordingDouble::RecordingDouble;
    // The delegate does not appear in the entry, so a null one looks the same as a real one.
    void Initialise(IDelegate* d) override { Note("GameSettingsManager.Initialise"); }
    // Null until the test assigns settings. Callers share the test's object rather than a copy, so
    // later changes to it reach those who kept the pointer.
    std::shared_ptr<TNGameSettings::GameSettings> GetGameSettings() override { return settings; }
    std::shared_ptr<TNGameSettings::GameSettings> settings;
};

class AnalyticsHandlerDouble : public TNAnalytics::IAnalyticsHandler, public RecordingDouble {
public:
    using RecordingDouble::RecordingDouble;
    void Initialize(const std::optional<std::string>& userId) override {
        // A missing id is written as "none", which reads the same as an id with that very text.
        Note("AnalyticsHandler.Initialize(" + userId.value_or("none") + ")");
    }
    void SendEvent(const std::string& name) override {
        Note("AnalyticsHandler.SendEvent(" + name + ")");
    }
    void SendEvent(const std::string& name, const std::string& parameter,
                   const TNCore::Utils::JsonValue&) override {
        // Names the parameter but leaves out its value, so tests cannot check the value through
        // the journal.
        Note("AnalyticsHandler.SendEvent(" + name + "," + parameter + ")");
    }
    void SendEvent(const std::string& name, const std::vector<Param>& parameters) override {
        // Only the number of parameters is kept: two of them give "[2]" after the name. The
        // brackets set this entry apart from that of the single parameter overload.
        Note("AnalyticsHandler.SendEvent(" + name + ",[" + std::to_string(parameters.size()) +
             "])");
    }
    void SendProgressionEvent(std::int32_t level, std::int32_t stage, ProgressPhase,
                              ProgressState state, std::int32_t score) override {
        // The phase is left out and the state appears as its enum number. Level 3, stage 1, a
        // state numbered 2 and score 250 end the entry with "(3,1,2,250)".
        Note("AnalyticsHandler.SendProgressionEvent(" + std::to_string(level) + "," +
             std::to_string(stage) + "," + std::to_string(static_cast<int>(state)) + "," +
             std::to_string(score) + ")");
    }
    void SetUserId(const std::string& id) override {
        Note("AnalyticsHandler.SetUserId(" + id + ")");
    }
    void DoOnApplicationPause(bool paused) override {
        Note("AnalyticsHandler.DoOnApplicationPause(" + Flag(paused) + ")");
    }
    void DoOnApplicationQuit() override { Note("AnalyticsHandler.DoOnApplicationQuit"); }
};

// Keeps no events: the schemas passed in are not stored, and their entries do not say which type
// was added.
class AnalyticsManagerDouble : public TNAnalytics::IAnalyticsManager, public RecordingDouble {
public:
    using RecordingDouble::RecordingDouble;
    void Initialize(const std::optional<std::string>& userId) override {
        Note("AnalyticsManager.Initialize(" + userId.value_or("none") + ")");
    }
    void AddInstantEvent(std::shared_ptr<TNAnalytics::BaseSchema>) override {
        Note("AnalyticsManager.AddInstantEvent");
    }
    void AddOpenEvent(std::shared_ptr<TNAnalytics::BaseSchema>) override {
        Note("AnalyticsManager.AddOpenEvent");
    }
    // The key does not count up. Two events opened in a row both get 7 unless the test changes
    // nextKey between them.
    std::int32_t AddOpenEventWithKey(std::shared_ptr<TNAnalytics::BaseSchema>) override {
        Note("AnalyticsManager.AddOpenEventWithKey");
        return nextKey;
    }
    // Null even right after AddOpenEvent, so code under test always meets the case where no open
    // event is found. The keyed lookup behaves the same way.
    std::shared_ptr<TNAnalytics::BaseSchema> GetOpenEvent(std::type_index) override {
        return nullptr;
    }
    std::shared_ptr<TNAnalytics::BaseSchema> GetOpenEventWithKey(std::int32_t) override {
        return nullptr;
    }
    void CloseOpenEvent(std::type_index) override { Note("AnalyticsManager.CloseOpenEvent"); }
    void CloseOpenEventWithKey(std::int32_t key) override {
        // The key is written out so that a test can match it with the one AddOpenEventWithKey
        // returned.
        Note("AnalyticsManager.CloseOpenEventWithKey(" + std::to_string(key) + ")");
    }
    void AppSuspendHasBegun(bool s) override {
        Note("AnalyticsManager.AppSuspendHasBegun(" + Flag(s) + ")");
    }
    void DoOnApplicationPause(bool paused) override {
        Note("AnalyticsManager.DoOnApplicationPause(" + Flag(paused) + ")");
    }
    void DoOnApplicationQuit() override { Note("AnalyticsManager.DoOnApplicationQuit"); }
    std::int32_t nextKey = 7;
};

/// The ads manager is a component in the product; so is its double.
class AdsManagerDouble : public Engine::Behaviour,
                         public TNAds::IAdsManager,
                         public RecordingDouble {
public:
    // Starts without a journal, so its calls go unrecorded until the test calls SetJournal.
    AdsManagerDouble() : RecordingDouble(nullptr) {}
    void Initialise(IDelegate*) override { Note("AdsManager.Initialise"); }
    void SetGDPRManager(TNGDPR::IGDPRManager* g) override {
        Note(std::string("AdsManager.SetGDPRManager(") + (g ? "gdpr" : "none") + ")");
    }
    void SetCrossPromotionDisplay(TNCrossPromotion::ICrossPromotionDisplay* d) override {
        Note(std::string("AdsManager.SetCrossPromotionDisplay(") + (d ? "display" : "none") + ")");
    }
    void LoadInterstitial() override { Note("AdsManager.LoadInterstitial"); }
    void DoOnApplicationPause(bool paused) override {
        Note("AdsManager.DoOnApplicationPause(" + Flag(paused) + ")");
    }
    // Shares canShow with CanShowUserRequestedAd, so a test cannot allow one kind of ad and refuse
    // the other at the same moment.
    bool CanShowIntersitial(const std::string& location) override {
        Note("AdsManager.CanShowIntersitial(" + location + ")");
        return canShow;
    }
    void TryToShowInterstitial(const std::string& location, std::function<void()> done) override {
        Note("AdsManager.TryToShowInterstitial(" + location + ")");
        // Runs before this method returns, and whatever canShow says. As the entry is written
        // first, anything the callback records comes after it.
        if (done) done();
    }
    bool CanShowUserRequestedAd(const std::string& location) override {
        Note("AdsManager.CanShowUserRequestedAd(" + location + ")");
        return canShow;
    }
    void ShowUserRequestedAd(const std::string& location, VideoCallback onResult) override {
        Note("AdsManager.ShowUserRequestedAd(" + location + ")");
        // Kept instead of run, so a test can look at the state while the video is still playing. A
        // second request before FinishVideo replaces the first callback, which then never runs.
        pendingResult = std::move(onResult);
    }
    void EnableBannerAds(bool enabled) override {
        Note("AdsManager.EnableBannerAds(" + Flag(enabled) + ")");
    }
    void SetBannerSizeToRegular() override { Note("AdsManager.SetBannerSizeToRegular"); }
    void SetBannerSizeToRectangular() override { Note("AdsManager.SetBannerSizeToRectangular"); }
    // Follows the field alone; showing an ad does not set it.
    bool AdStarted() const override { return adStarted; }

    /// Delivers the pending video result, once.
    void FinishVideo(VideoResult result) {
        // The callback is taken out before it runs, so it may request another video without that
        // new callback being wiped afterwards.
        auto callback = std::move(pendingResult);
        // Cleared explicitly because a moved-from callback is not sure to be empty; a second
        // FinishVideo then finds nothing to call.
        pendingResult = nullptr;
        if (callback) callback(result);
    }

    bool canShow = true;
    bool adStarted = false;
    VideoCallback pendingResult;
};

// By default this is a player who has answered and consented and may be tracked. The three fields
// are independent: setting consented to false leaves canTrack true, so a test for refusal sets
// both.
class GDPRManagerDouble : public TNGDPR::IGDPRManager, public RecordingDouble {
public:
    using RecordingDouble::RecordingDouble;
    void Initialise(IDelegate*) override { Note("GDPRManager.Initialise"); }
    void SetAdsManager(TNAds::IAdsManager* a) override {
        Note(std::string("GDPRManager.SetAdsManager(") + (a ? "ads" : "none") + ")");
    }
    void SetConsentRecord(
        const std::shared_ptr<TNServer::Requests::GDPRConsentRecord>& r) override {
        // Tells a record from null but keeps neither the record nor its contents.
        Note(std::string("GDPRManager.SetConsentRecord(") + (r ? "record" : "none") + ")");
    }
    bool CanTrack() const override { return canTrack; }
    bool HasAnsweredGDPR() const override { return answered; }
    bool HasGivenConsent() const override { return consented; }
    void DoOnApplicationPause(bool paused) override {
        Note("GDPRManager.DoOnApplicationPause(" + Flag(paused) + ")");
    }
    bool canTrack = true;
    bool answered = true;
    bool consented = true;
};

class CrossPromotionManagerDouble : public TNCrossPromotion::ICrossPromotionManager,
                                    public RecordingDouble {
public:
    using RecordingDouble::RecordingDouble;
    void Initialise() override { Note("CrossPromotionManager.Initialise"); }
};

class CrossPromotionDisplayDouble : public TNCrossPromotion::ICrossPromotionDisplay,
                                    public RecordingDouble {
public:
    using RecordingDouble::RecordingDouble;
    void Initialise(IDelegate*, TNCrossPromotion::ICrossPromotionManager* m) override {
        // Shows whether the promotion manager was passed on; the delegate is left out.
        Note(std::string("CrossPromotionDisplay.Initialise(") + (m ? "manager" : "none") + ")");
    }
    bool CanShowCrossPromotionInterstitial() override {
        Note("CrossPromotionDisplay.CanShowCrossPromotionInterstitial");
        // The same field answers for interstitials, boot promotions, banners and ambient
        // promotions, so they are allowed or refused together. The cool-down has its own field and
        // does not affect this answer.
        return shows;
    }
    bool IsCrossPromotionCoolingDown() override {
        Note("CrossPromotionDisplay.IsCrossPromotionCoolingDown");
        return coolingDown;
    }
    void ShowCrossPromotionInterstitial(std::function<void()> onFinish,
                                        const std::string& location) override {
        Note("CrossPromotionDisplay.ShowCrossPromotionInterstitial(" + location + ")");
        // Finishes at once, before the caller regains control, and does not look at shows. Code
        // that goes on after the promotion therefore runs inside this call.
        if (onFinish) onFinish();
    }
    void OtherInsterstitialShown() override {
        Note("CrossPromotionDisplay.OtherInsterstitialShown");
    }
    bool TryShowBootPromotionInterstitial() override {
        Note("CrossPromotionDisplay.TryShowBootPromotionInterstitial");
        return shows;
    }
    bool CanShowCrossPromotionBanner() override {
        Note("CrossPromotionDisplay.CanShowCrossPromotionBanner");
        return shows;
    }
    // Reports the banner as displayed straight away, even with shows set to false. The second
    // callback is ignored and never runs.
    void ShowCrossPromotionBanner(std::function<void()> displayed, std::function<void()>) override {
        Note("CrossPromotionDisplay.ShowCrossPromotionBanner");
        if (displayed) displayed();
    }
    void BannerDestroy() override { Note("CrossPromotionDisplay.BannerDestroy"); }
    // The transform is neither read nor recorded, so a null one gives the same result.
    bool TryShowCrossPromotionAmbient(Engine::Transform*) override {
        Note("CrossPromotionDisplay.TryShowCrossPromotionAmbient");
        return shows;
    }
    bool shows = true;
    bool coolingDown = false;
};

class MarketManagerDouble : public TNMarket::IMarketManager, public RecordingDouble {
public:
    using RecordingDouble::RecordingDouble;
    void Initialise(IDelegate*) override { Note("MarketManager.Initialise"); }
    void SetAnalyticsHandler(TNAnalytics::IAnalyticsHandler* h) override {
        Note(std::string("MarketManager.SetAnalyticsHandler(") + (h ? "handler" : "none") + ")");
    }
    std::int64_t GetBalanceForCurrency(const std::string& code) override {
        Note("MarketManager.GetBalanceForCurrency(" + code + ")");
        // One balance serves every currency code, and DoCurrencyTransaction does not change it. A
        // test that needs a lower balance after spending sets the field itself.
        return balance;
    }
    // Affordable whatever the balance; the product is not looked at, so null also gives true, and
    // no entry is written. The two purchase checks answer in the same way.
    bool CanAffordProduct(TNMarket::Product*) override { return true; }
    void DoCurrencyTransaction(const std::string& code, std::int32_t amount,
                               const std::string& why) override {
        // The amount keeps its sign: taking 50 of "coins" for "shop" gives
        // "MarketManager.DoCurrencyTransaction(coins,-50,shop)".
        Note("MarketManager.DoCurrencyTransaction(" + code + "," + std::to_string(amount) + "," +
             why + ")");
    }
    bool HasPurchasedProduct(TNMarket::Product*) override { return true; }
    bool HasPurchasedProductWithClientID(const std::string&) override { return true; }
    // No product is ever found, by client id or by code, although HasPurchasedProductWithClientID
    // says true for the same id.
    TNMarket::Product* GetProductWithClientID(const std::string&) override { return nullptr; }
    TNMarket::Product* GetProductWithCode(const std::string&) override { return nullptr; }
    // The callback is dropped, so a purchase starts but never reports a result; the entry does not
    // name the product.
    void BuyProduct(TNMarket::Product*, PurchaseCallback) override {
        Note("MarketManager.BuyProduct");
    }
    void TryToShowSpecialOfferAtLocation(const std::string& location, bool over) override {
        Note("MarketManager.TryToShowSpecialOfferAtLocation(" + location + "," + Flag(over) + ")");
    }
    // Larger than 2,147,483,647, the most a signed 32-bit integer holds, so code that narrows the
    // balance ends up with a different number.
    std::int64_t balance = 5000000000LL;
};

class RatingsManagerDouble : public TNRating::IRatingsManager, public RecordingDouble {
public:
    using RecordingDouble::RecordingDouble;
    void Initialise(IDelegate*) override { Note("RatingsManager.Initialise"); }
    void TryShowRatingsPopUp() override { Note("RatingsManager.TryShowRatingsPopUp"); }
};

class AudioManagerDouble : public TNAudio::IAudioManager, public RecordingDouble {
public:
    using RecordingDouble::RecordingDouble;
    void Initialise(IDelegate*) override { Note("AudioManager.Initialise"); }
    // The completion callback never runs, so no sound ever ends for the caller. Clip and pitch are
    // left out: channel 2 with no delay, forced and not looping, gives
    // "AudioManager.Play(2,0,true,false)".
    void Play(const TNAudio::AudioClipReference&, int channel, std::uint64_t delayMs, bool force,
              bool looping, std::function<void()>, float pitch) override {
        Note("AudioManager.Play(" + std::to_string(channel) + "," + std::to_string(delayMs) + "," +
             Flag(force) + "," + Flag(looping) + ")");
    }
    void PlayOneShot(const TNAudio::AudioClipReference&, int channel, float volume,
                     float pitch) override {
        // Tells which channel was used, but not the clip, volume or pitch.
        Note("AudioManager.PlayOneShot(" + std::to_string(channel) + ")");
    }
    void SetChannelVolumeInTime(int channel, float volume, float seconds) override {
        // The target volume is not recorded. std::to_string prints floats with six decimals, so
        // half a second on channel 1 reads "(1,0.500000)", and expected strings must match that.
        Note("AudioManager.SetChannelVolumeInTime(" + std::to_string(channel) + "," +
             std::to_string(seconds) + ")");
    }
    void Stop(int channel) override { Note("AudioManager.Stop(" + std::to_string(channel) + ")"); }
    // There is no sound list to offer, so callers must cope with null.
    TNAudio::AudioSoundList* GetAudioSoundList() override { return nullptr; }
    bool GetSFXEnabled() const override { return sfx; }
    // Changes what GetSFXEnabled returns but leaves no entry, so tests check the field. The switch
    // does not silence Play or PlayOneShot, which still record. Music works alike.
    void SetSFXEnabled(bool e) override { sfx = e; }
    bool GetMusicEnabled() const override { return music; }
    void SetMusicEnabled(bool e) override { music = e; }
    bool sfx = true;
    bool music = true;
};

/// The haptics manager is a component in the product; so is its double.
class HapticsManagerDouble : public Engine::Behaviour,
                             public TNHaptics::Haptics::IHapticsManager,
                             public RecordingDouble {
public:
    // As with the ads double, nothing is recorded before SetJournal is called.
    HapticsManagerDouble() : RecordingDouble(nullptr) {}
    void Initialise() override { Note("HapticsManager.Initialise"); }
    void Trigger(HapticType type) override {
        // The type appears as its enum number. Neither this nor TriggerBurst looks at enabled, so
        // both record while haptics are switched off.
        Note("HapticsManager.Trigger(" + std::to_string(static_cast<int>(type)) + ")");
    }
    void TriggerBurst(int count, float, HapticType, bool) override {
        // Of the four arguments only the count is kept, so bursts that differ in the others look
        // the same.
        Note("HapticsManager.TriggerBurst(" + std::to_string(count) + ")");
    }
    bool Supported() const override { return true; }
    bool GetEnabled() const override { return enabled; }
    void SetEnabled(bool e) override { enabled = e; }
    bool enabled = true;
};

class CoreUIDouble : public TNCore::UI::ICoreUI, public RecordingDouble {
public:
    using RecordingDouble::RecordingDouble;
    void ShowInfoPopUp(std::function<void()> onClosed, const std::string& body) override {
        // onClosed is dropped: for the caller the pop-up stays open, and whatever waits for it to
        // close does not run.
        Note("CoreUI.ShowInfoPopUp(" + body + ")");
    }
    Engine::Canvas* GetCanvas() override { return canvas; }
    // Not owned by the double; null until the test supplies a canvas, which must then outlive its
    // use.
    Engine::Canvas* canvas = nullptr;
};

// Starts out as a device in airplane mode that may not play. The two fields are independent, so a
// test for a connected device sets both.
class NetworkSettingsManagerDouble : public TNCore::Network::INetworkSettingsManager,
                                     public RecordingDouble {
public:
    using RecordingDouble::RecordingDouble;
    void Initialise(TNCore::UI::ICoreUI::IDelegate*) override {
        Note("NetworkSettingsManager.Initialise");
    }
    // The callback never runs, whatever the answer, so a test that needs a later retry calls again
    // after changing canPlay.
    bool CheckCanPlay(std::function<void()>) override {
        Note("NetworkSettingsManager.CheckCanPlay");
        return canPlay;
    }
    bool IsAirplaneMode() override { return airplane; }
    bool canPlay = false;
    bool airplane = true;
};

}  // namespace TestSupport
