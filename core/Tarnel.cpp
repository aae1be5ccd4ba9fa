/*
 * Forwards game-code calls to the access objects behind Revovavo::Instance(), looking each one up
 * at the time of the call, so a service that appears later is picked up without any linking step.
 * No service pointer is kept between calls. The members that hold logic are the wrapping
 * increment, the composite formatter and the rewarded-video request. That last one owns the file's
 * only shared state, a weak pointer to the request handed over last, which lets a new call notice
 * that its predecessor was dropped.
 */
#include "core/Tarnel.h"

#include <memory>

#include "core/Locator/AdsAccess.h"
#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/AudioAccess.h"
#include "core/Locator/CoreAccess.h"
#include "core/Locator/GameSettingsAccess.h"
#include "core/Locator/HapticsAccess.h"
#include "core/Locator/LocalisationAccess.h"
#include "core/Locator/MarketAccess.h"
#include "core/Locator/RatingAccess.h"
#include "core/Stats/UseStatsManager.h"
#include "platform/IReachability.h"
#include "platform/Services.h"

using TNCore::Revovavo;

std::int32_t Tarnel::GetInt(std::string_view valueKey, std::int32_t defaultValue,
                            std::string_view subKey) {
    auto* core = Revovavo::Instance().Core();
    return core ? core->GetInt(valueKey, defaultValue, subKey) : defaultValue;
}
void Tarnel::SetInt(std::string_view valueKey, std::int32_t value, std::string_view subKey) {
    if (auto* core = Revovavo::Instance().Core()) core->SetInt(valueKey, value, subKey);
}
// Built from GetInt and SetInt, so without a core object the read gives 0, the write does nothing
// and the caller still gets the bare increment back. A saved 2147483647 plus 1 is stored and
// returned as -2147483648.
std::int32_t Tarnel::IncrementAndSetInt(std::string_view valueKey, std::string_view subKey,
                                        std::int32_t increment) {
    // Wraps like the 32-bit sum it stands for instead of overflowing.
    const auto sum =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(GetInt(valueKey, 0, subKey)) +
                                  static_cast<std::uint32_t>(increment));
    SetInt(valueKey, sum, subKey);
    return sum;
}
float Tarnel::GetFloat(std::string_view valueKey, float defaultValue, std::string_view subKey) {
    auto* core = Revovavo::Instance().Core();
    return core ? core->GetFloat(valueKey, defaultValue, subKey) : defaultValue;
}
void Tarnel::SetFloat(std::string_view valueKey, float value, std::string_view subKey) {
    if (auto* core = Revovavo::Instance().Core()) core->SetFloat(valueKey, value, subKey);
}
bool Tarnel::GetBool(std::string_view valueKey, bool defaultValue, std::string_view subKey) {
    auto* core = Revovavo::Instance().Core();
    return core ? core->GetBool(valueKey, defaultValue, subKey) : defaultValue;
}
void Tarnel::SetBool(std::string_view valueKey, bool value, std::string_view subKey) {
    if (auto* core = Revovavo::Instance().Core()) core->SetBool(valueKey, value, subKey);
}
std::int64_t Tarnel::GetLong(std::string_view valueKey, std::int64_t defaultValue,
                             std::string_view subKey) {
    auto* core = Revovavo::Instance().Core();
    return core ? core->GetLong(valueKey, defaultValue, subKey) : defaultValue;
}
void Tarnel::SetLong(std::string_view valueKey, std::int64_t value, std::string_view subKey) {
    if (auto* core = Revovavo::Instance().Core()) core->SetLong(valueKey, value, subKey);
}
std::string Tarnel::GetString(std::string_view valueKey, std::string_view defaultValue,
                              std::string_view subKey) {
    auto* core = Revovavo::Instance().Core();
    // The default is copied into an owning string, so the result stays valid after the caller's
    // view has gone.
    return core ? core->GetString(valueKey, defaultValue, subKey) : std::string(defaultValue);
}
void Tarnel::SetString(std::string_view valueKey, std::string_view value, std::string_view subKey) {
    if (auto* core = Revovavo::Instance().Core()) core->SetString(valueKey, value, subKey);
}
void Tarnel::Save() {
    if (auto* core = Revovavo::Instance().Core()) core->SaveBucketData();
}
void Tarnel::RecordNewPlay() {
    auto* core = Revovavo::Instance().Core();
    // Two links can be absent here, the core object and its statistics service; the play goes
    // uncounted in either case.
    if (auto* stats = core ? core->GetUseStats() : nullptr) stats->RecordANewPlay();
}

// An empty overrideBodyText leaves the pop-up with its default text. Without a core object
// onClosed is discarded without running.
void Tarnel::ShowPopUpInfo(std::function<void()> onClosed, const std::string& overrideBodyText) {
    if (auto* core = Revovavo::Instance().Core())
        core->ShowPopUpInfo(std::move(onClosed), overrideBodyText);
}

// When there is no core object the answer is true and onClosed never runs, so a caller must act on
// the returned value and not wait for the callback.
bool Tarnel::CheckCanPlay(std::function<void()> onClosed) {
    auto* core = Revovavo::Instance().Core();
    // As the access object: no gate, nothing to block on.
    return core ? core->CheckForConnectionToPlay(std::move(onClosed)) : true;
}

bool Tarnel::IsInAirplaneMode() {
    auto* core = Revovavo::Instance().Core();
    return core && core->IsAirplaneMode();
}

std::shared_ptr<TNGameSettings::GameSettings> Tarnel::GetGameSettings() {
    auto* settings = Revovavo::Instance().GameSettings();
    // Callers must be ready for a null pointer, which is the answer until the settings access
    // object exists.
    return settings ? settings->GetGameSettings() : nullptr;
}

std::string Tarnel::GetLocalisedText(const std::string& key) {
    auto* localisation = Revovavo::Instance().Localisation();
    return localisation ? localisation->GetLocalisedString(key) : std::string();
}

std::string Tarnel::GetLocalisedText(const std::string& key,
                                     const std::vector<std::string>& arguments) {
    // The pattern comes from the one-argument overload, which does no formatting itself: only this
    // path turns "{{" into "{". Without a localisation service the pattern is empty, and so is the
    // result.
    return FormatComposite(GetLocalisedText(key), arguments);
}

// Scans the pattern once from left to right. Inserted arguments are not scanned again, so braces
// inside an argument come out unchanged. For example, "{0}/{1}" with "3" and "10" gives "3/10",
// while "{2}" with the same arguments stays "{2}".
std::string Tarnel::FormatComposite(const std::string& pattern,
                                    const std::vector<std::string>& arguments) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // Doubled braces must be tested before placeholders: "{{0}}" then yields the literal "{0}"
        // instead of an argument wrapped in braces.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            // {index} or {index,alignment} / {index:format}: only the index is honoured.
            std::size_t j = i + 1;
            std::size_t index = 0;
            bool digits = false;
            // The bound on index stops a long run of digits from overflowing: the last step starts
            // from at most 99999, so index ends at 999999 or less.
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && index < 100000) {
                index = index * 10 + static_cast<std::size_t>(pattern[j] - '0');
                digits = true;
                ++j;
            }
            std::size_t close = pattern.find('}', j);
            // Once a closing brace is found, j is at or before it, so reading pattern[j] stays in
            // range. "{0,5}" passes through the comma and inserts the argument without padding;
            // "{0x}" fails, since neither a separator nor the brace follows the digits.
            const bool wellFormed = digits && close != std::string::npos &&
                                    (close == j || pattern[j] == ',' || pattern[j] == ':');
            if (wellFormed && index < arguments.size()) {
                out += arguments[index];
                i = close + 1;
                continue;
            }
        }
        // Ordinary characters and rejected opening braces both end up here. Only the one character
        // is copied, so the rest of a rejected placeholder is scanned as normal text.
        out += c;
        ++i;
    }
    return out;
}

void Tarnel::SendEvent(const std::string& eventName) {
    if (auto* analytics = Revovavo::Instance().Analytics()) analytics->SendEvent(eventName);
}

void Tarnel::SendProgressionEvent(std::int32_t level, std::int32_t stage, ProgressPhase phase,
                                  ProgressState state, std::int32_t score) {
    if (auto* analytics = Revovavo::Instance().Analytics())
        analytics->SendProgressionEvent(level, stage, phase, state, score);
}

void Tarnel::PlaySFX(const TNAudio::AudioClipReference& clip, std::uint64_t delay, bool force,
                     bool looping, std::function<void()> onFinished, int channel, float pitch) {
    // Without an audio object onFinished is discarded without running, so nothing essential may
    // depend on it. PlayMusic behaves the same way.
    if (auto* audio = Revovavo::Instance().Audio())
        audio->PlaySFX(clip, delay, force, looping, std::move(onFinished), channel, pitch);
}

void Tarnel::PlayMusic(const TNAudio::AudioClipReference& clip, std::uint64_t delay, bool force,
                       bool looping, std::function<void()> onFinished, int channel, float pitch) {
    if (auto* audio = Revovavo::Instance().Audio())
        audio->PlayMusic(clip, delay, force, looping, std::move(onFinished), channel, pitch);
}

void Tarnel::PlayOneShotSFX(const TNAudio::AudioClipReference& clip, float volume, int channel,
                            float pitch) {
    if (auto* audio = Revovavo::Instance().Audio())
        audio->PlayOneShotSFX(clip, volume, channel, pitch);
}

void Tarnel::StopSFX(int channel) {
    if (auto* audio = Revovavo::Instance().Audio()) audio->Stop(channel);
}

void Tarnel::SetChannelVolume(int channel, float volume) {
    if (auto* audio = Revovavo::Instance().Audio()) audio->SetChannelVolume(channel, volume);
}

void Tarnel::SetChannelVolumeInTime(int channel, float volume, float seconds) {
    if (auto* audio = Revovavo::Instance().Audio())
        audio->SetChannelVolumeInTime(channel, volume, seconds);
}

void Tarnel::TriggerHaptics(HapticType type) {
    if (auto* haptics = Revovavo::Instance().Haptics()) haptics->Trigger(type);
}

void Tarnel::EnableBannerAds(bool enabled) {
    if (auto* ads = Revovavo::Instance().Ads()) ads->SetBannerAdsEnabled(enabled);
}

void Tarnel::ShowInterstitialAd(const std::string& location, std::function<void()> onFinished) {
    // Unlike ShowRewardAd, this does not report a missing ads object: onFinished is then simply
    // not called.
    if (auto* ads = Revovavo::Instance().Ads())
        ads->ShowInterstitialAd(location, std::move(onFinished));
}

void Tarnel::ShowRateUs() {
    if (auto* rating = Revovavo::Instance().Rating()) rating->TryShowRatingPopUp();
}

void Tarnel::TryToShowSpecialOfferAtLocation(const std::string& location) {
    if (auto* market = Revovavo::Instance().Market())
        market->TryToShowSpecialOfferAtLocation(location, true);
}

namespace {

/// Any network path (carrier data or local network). Without a reachability bridge the ads
/// service is left to find out.
bool HasNetworkReachability() {
    auto reachability = Platform::Services::Get<Platform::IReachability>();
    return !reachability ||
           reachability->InternetReachability() != Platform::Reachability::NotReachable;
}

}  // namespace

namespace {

/// One rewarded-video request: its callbacks until its single outcome. Only the result callback
/// handed to the ads service owns it, apart from ShowRewardAd while that runs.
struct RewardRequest {
    // At most one of these two runs, and either may be empty. Both are taken out of the request
    // when it is answered, so it no longer holds on to what they captured.
    std::function<void()> onSuccess;
    std::function<void()> onFail;
    // Set before a callback is invoked, so a second result arriving while that callback runs is
    // already ignored.
    bool answered = false;
};

/// The request whose result callback the ads service was given last.
std::weak_ptr<RewardRequest> s_lastHandedRewardRequest;

/// Fails a request that the ads service dropped unanswered (no pop-up: no video failed).
void FailIfDropped(const std::shared_ptr<RewardRequest>& request) {
    // Our own reference is the last one: no callback that could answer it is left.
    if (!request || request.use_count() != 1 || request->answered) return;
    request->answered = true;
    std::function<void()> onFail = std::move(request->onFail);
    request->onSuccess = nullptr;
    if (onFail) onFail();
}

}  // namespace

void Tarnel::ShowRewardAd(const std::string& location, std::function<void()> onSuccess,
                          std::function<void()> onFail) {
    // Checked before the ads service is involved. The pop-up gets no close callback, so onFail
    // runs straight after it is requested, not when the player dismisses it.
    if (!HasNetworkReachability()) {
        ShowPopUpInfo(nullptr, "");
        if (onFail) onFail();
        return;
    }
    auto* ads = Revovavo::Instance().Ads();
    if (!ads || !ads->HasAdsManager()) {
        // No video can run, so none will finish: the caller must not wait for one.
        if (onFail) onFail();
        return;
    }
    auto request = std::make_shared<RewardRequest>();
    request->onSuccess = std::move(onSuccess);
    request->onFail = std::move(onFail);
    // The ads service keeps one rewarded callback and drops the one it held for a new request;
    // without a rewarded provider it drops the new one. Either caller would wait for good (a
    // skipped level stays paused), so a dropped request fails here, once.
    std::shared_ptr<RewardRequest> earlier = s_lastHandedRewardRequest.lock();
    // The earlier request has to be locked before this overwrites the pointer. Holding it across
    // the call below means that, if the service releases its callback, the count falls to 1 and
    // the request can still be failed. The static pointer is weak because an owning one would keep
    // that count above 1.
    s_lastHandedRewardRequest = request;
    // The closure is consumed by the first result: a provider that reports twice changes nothing.
    ads->ShowRewardAd(location, [request](VideoResult result) {
        if (request->answered) return;
        request->answered = true;
        // Moving the callbacks into locals keeps them alive even if running one makes the service
        // destroy this closure; nothing captured is touched after this pair of moves.
        std::function<void()> onSuccess = std::move(request->onSuccess);
        std::function<void()> onFail = std::move(request->onFail);
        // Finished returns early; the other results leave the switch and reach the shared onFail
        // call, so a result added without a case would count as a failure.
        switch (result) {
            case VideoResult::Finished:
                if (onSuccess) onSuccess();
                return;
            case VideoResult::Failed:
                ShowPopUpInfo(nullptr, GetLocalisedText(NO_AD_TO_SHOW_KEY));
                break;
            case VideoResult::FailedNoInternet:
                ShowPopUpInfo(nullptr, "");
                break;
            case VideoResult::Skipped:
                break;
        }
        if (onFail) onFail();
    });
    // Both checks must follow the whole call statement, when the temporary closure and its
    // reference are gone. If this onFail starts another ShowRewardAd, the nested call sees at
    // least two owners of the current request and leaves it to the check after this one.
    FailIfDropped(earlier);
    FailIfDropped(request);
}
