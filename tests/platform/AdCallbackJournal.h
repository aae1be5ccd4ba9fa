/*
 * Subscribes one handler per ad event for its own lifetime and turns each firing into a line of
 * text in a shared list. A test drives the mediation object, then drains the list with Take() and
 * compares it whole, so the order across different events is checked too. The handlers are
 * registered under this object's address and hold a raw pointer to it. It must therefore be
 * created after the mediation object and destroyed before it.
 */
#pragma once
// Records every callback of an ad-mediation SDK as its name (with its argument), in order.

#include <string>
#include <vector>

#include "platform/IAdMediation.h"

namespace PlatformTest {

class CallbackJournal {
public:
    explicit CallbackJournal(Platform::IAdMediation& ads) : m_ads(ads) {
        using namespace Platform;
        auto& c = ads.Callbacks();
        // One key covers all subscriptions. The destructor builds the same key from the same
        // address, which is how it finds these handlers again.
        auto key = Engine::HandlerKey(this);
        // A factory: the returned handler owns its copy of the name, so it stays valid after this
        // local lambda and its argument are gone.
        auto note = [this](std::string s) { return [this, s] { m_lines.push_back(s); }; };
        // Only the numeric code is written, so a failure reads "InterstitialAdShowFailed(509)".
        auto error = [this](std::string s) {
            return [this, s](const AdError& e) {
                m_lines.push_back(s + "(" + std::to_string(e.code) + ")");
            };
        };
        // Fields are joined by commas without spaces, as in
        // "RewardedVideoAdRewarded(DoubleCoins,Coins,50)"; expected lines must match that exactly.
        auto placement = [this](std::string s) {
            return [this, s](const AdPlacementInfo& p) {
                m_lines.push_back(s + "(" + p.placementName + "," + p.rewardName + "," +
                                  std::to_string(p.rewardAmount) + ")");
            };
        };
        c.InterstitialAdReady.Add(key, note("InterstitialAdReady"));
        c.InterstitialAdLoadFailed.Add(key, error("InterstitialAdLoadFailed"));
        c.InterstitialAdShowSucceeded.Add(key, note("InterstitialAdShowSucceeded"));
        c.InterstitialAdShowFailed.Add(key, error("InterstitialAdShowFailed"));
        c.InterstitialAdClicked.Add(key, note("InterstitialAdClicked"));
        c.InterstitialAdOpened.Add(key, note("InterstitialAdOpened"));
        c.InterstitialAdClosed.Add(key, note("InterstitialAdClosed"));
        c.RewardedVideoAdOpened.Add(key, note("RewardedVideoAdOpened"));
        c.RewardedVideoAdClosed.Add(key, note("RewardedVideoAdClosed"));
        // Written as "Availability(...)", shorter than the event's name.
        c.RewardedVideoAvailabilityChanged.Add(key, [this](bool a) {
            m_lines.push_back(std::string("Availability(") + (a ? "true" : "false") + ")");
        });
        c.RewardedVideoAdStarted.Add(key, note("RewardedVideoAdStarted"));
        c.RewardedVideoAdEnded.Add(key, note("RewardedVideoAdEnded"));
        c.RewardedVideoAdRewarded.Add(key, placement("RewardedVideoAdRewarded"));
        c.RewardedVideoAdShowFailed.Add(key, error("RewardedVideoAdShowFailed"));
        c.RewardedVideoAdClicked.Add(key, placement("RewardedVideoAdClicked"));
        c.BannerAdLoaded.Add(key, note("BannerAdLoaded"));
        c.BannerAdLoadFailed.Add(key, error("BannerAdLoadFailed"));
        c.BannerAdClicked.Add(key, note("BannerAdClicked"));
        c.BannerAdScreenPresented.Add(key, note("BannerAdScreenPresented"));
        c.BannerAdScreenDismissed.Add(key, note("BannerAdScreenDismissed"));
        c.BannerAdLeftApplication.Add(key, note("BannerAdLeftApplication"));
    }
    /// Unsubscribes: the SDK object must still live.
    ~CallbackJournal() {
        // Each Add in the constructor needs its Remove here; a handler left behind would write
        // into a destroyed journal.
        auto& c = m_ads.Callbacks();
        auto key = Engine::HandlerKey(this);
        c.InterstitialAdReady.Remove(key);
        c.InterstitialAdLoadFailed.Remove(key);
        c.InterstitialAdShowSucceeded.Remove(key);
        c.InterstitialAdShowFailed.Remove(key);
        c.InterstitialAdClicked.Remove(key);
        c.InterstitialAdOpened.Remove(key);
        c.InterstitialAdClosed.Remove(key);
        c.RewardedVideoAdOpened.Remove(key);
        c.RewardedVideoAdClosed.Remove(key);
        c.RewardedVideoAvailabilityChanged.Remove(key);
        c.RewardedVideoAdStarted.Remove(key);
        c.RewardedVideoAdEnded.Remove(key);
        c.RewardedVideoAdRewarded.Remove(key);
        c.RewardedVideoAdShowFailed.Remove(key);
        c.RewardedVideoAdClicked.Remove(key);
        c.BannerAdLoaded.Remove(key);
        c.BannerAdLoadFailed.Remove(key);
        c.BannerAdClicked.Remove(key);
        c.BannerAdScreenPresented.Remove(key);
        c.BannerAdScreenDismissed.Remove(key);
        c.BannerAdLeftApplication.Remove(key);
    }
    // A copy would receive nothing, since the handlers point at the original. Deleting the copies
    // also rules out implicit moves, which would change the address the key is made from.
    CallbackJournal(const CallbackJournal&) = delete;
    CallbackJournal& operator=(const CallbackJournal&) = delete;

    std::vector<std::string> Take() {
        // A moved-from vector has unspecified contents, so the clear() is what guarantees that the
        // next Take() starts from nothing.
        auto out = std::move(m_lines);
        m_lines.clear();
        return out;
    }

private:
    // Not owned, and used again in the destructor.
    Platform::IAdMediation& m_ads;
    std::vector<std::string> m_lines;
};

}  // namespace PlatformTest
