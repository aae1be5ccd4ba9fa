/*
 * Runs the collect, double and triple buttons of an earnings offer. Config stores the amount,
 * settings and callbacks and starts two countdowns; Update runs them down and reveals the collect
 * button and one video offer. A collect press reports success at once, while a video press first
 * passes the connection and ad checks and reports only when the ad succeeds. A saved ignore count,
 * kept per earnings type, decides between double and triple. Config has to run before the buttons
 * are of use, as it supplies the callbacks and the amount.
 */
#include "screens/Upgrades/VideoEarningsButtons.h"

#include <algorithm>

#include "core/Audio/AudioManager.h"
#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AdsAccess.h"
#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "core/UI/UIAnimator.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "monetisation/Ads/AdEvents.h"
#include "platform/IReachability.h"
#include "platform/Services.h"
#include "screens/Upgrades/UpgradeManager.h"

namespace TNGameplay {

namespace {

using Type = VideoEarningsButtons::ButtonTypePressed;

// Ties the names that scene buttons call to the three press handlers, during static
// initialisation.
const bool s_registered = [] {
    using E = const Engine::AnimationEvent&;
    Engine::AnimationEvents::Register<VideoEarningsButtons>(
        "OnCollectPressed", [](VideoEarningsButtons& b, E) { b.OnCollectPressed(); });
    Engine::AnimationEvents::Register<VideoEarningsButtons>(
        "OnDoublePressed", [](VideoEarningsButtons& b, E) { b.OnDoublePressed(); });
    Engine::AnimationEvents::Register<VideoEarningsButtons>(
        "OnTriplePressed", [](VideoEarningsButtons& b, E) { b.OnTriplePressed(); });
    return true;
}();

}  // namespace

void VideoEarningsButtons::ButtonConfig::Reflect(Engine::FieldList& f) {
    f.Field("m_anim", &ButtonConfig::m_anim)
        .Field("m_text", &ButtonConfig::m_text)
        .Field("m_button", &ButtonConfig::m_button)
        .Field("m_visual", &ButtonConfig::m_visual);
}

// Like the other ButtonConfig helpers, does nothing when its reference is unset, so a scene can
// leave out a part such as the text or the animator.
void VideoEarningsButtons::ButtonConfig::SetButtonText(const std::string& text) const {
    if (Engine::Text* t = m_text.Get()) t->SetText(text);
}

// Switches the m_visual object rather than the button component, so whatever sits under that
// object shows and hides with it.
void VideoEarningsButtons::ButtonConfig::SetActive(bool active) const {
    if (Engine::GameObject* visual = m_visual.Get()) visual->SetActive(active);
}

void VideoEarningsButtons::ButtonConfig::SetButtonInteractable(bool interactable) const {
    if (Engine::Button* button = m_button.Get()) button->SetInteractable(interactable);
}

void VideoEarningsButtons::ButtonConfig::PlayAnimation(const std::string& state) const {
    if (TNCore::UI::UIAnimator* anim = m_anim.Get()) anim->PlayAnimation(state);
}

void VideoEarningsButtons::Reflect(Engine::FieldList& f) {
    f.Field("m_doubleButton", &VideoEarningsButtons::m_doubleButton)
        .Field("m_tripleButton", &VideoEarningsButtons::m_tripleButton)
        .Field("m_collectButton", &VideoEarningsButtons::m_collectButton);
}

// The subscription lasts from Awake to OnDestroy and holds this object, so it has to be removed
// before the object goes.
void VideoEarningsButtons::Awake() {
    TNAds::Ads::AdEvents::RewardAdAvailability().Add(this,
                                                     &VideoEarningsButtons::OnRewardAdAvailability);
    m_subscribed = true;
}

void VideoEarningsButtons::OnDestroy() {
    // The flag limits removal to a subscription that Awake really made.
    if (m_subscribed)
        TNAds::Ads::AdEvents::RewardAdAvailability().Remove(
            this, &VideoEarningsButtons::OnRewardAdAvailability);
    m_subscribed = false;
}

// Used as the sub-key of the ignore count. Missing settings and an unset type give the same key,
// so such offers share one count.
std::string VideoEarningsButtons::EarningsType() const {
    return m_settings ? m_settings->earningsType.value_or(std::string()) : std::string();
}

// A type with nothing saved yet starts at 0.
std::int32_t VideoEarningsButtons::IgnoreCount() const {
    return Tarnel::GetInt(IGNORE_COUNT_KEY, 0, EarningsType());
}

// Const because the count lives in the save store and not in a member.
void VideoEarningsButtons::SetIgnoreCount(std::int32_t count) const {
    Tarnel::SetInt(IGNORE_COUNT_KEY, count, EarningsType());
}

// Starts a fresh offer. Calling it again replaces the callbacks, hides all three buttons and
// restarts both countdowns.
void VideoEarningsButtons::Config(std::int64_t amount, std::shared_ptr<const Settings> settings,
                                  ButtonCallback onButtonClicked, SuccessCallback onVideoSuccess,
                                  bool forceTriple, std::function<void()> onAdFailed,
                                  float claimDelayOverrideSeconds) {
    m_amount = amount;
    m_settings = std::move(settings);
    m_onButtonClicked = std::move(onButtonClicked);
    m_videoSuccess = std::move(onVideoSuccess);
    m_onAdFailed = std::move(onAdFailed);
    m_forceTriple = forceTriple;
    m_rewardPressed = Type::NONE;
    // NONE keeps an ad availability event from revealing the offer before its delay has run out.
    m_videoRewardTryingToShow = Type::NONE;

    // The video offer: hidden now, shown after its delay in whole seconds.
    m_doubleButton.SetActive(false);
    m_tripleButton.SetActive(false);
    const std::int64_t videoMs = m_settings ? m_settings->doubleTripleButtonDelayTime : 0;
    // Integer division drops part seconds: 2500 ms waits 2 seconds, and 999 ms becomes 0, which
    // shows the offer on the next Update. Negative delays are treated as 0.
    m_videoDelayLeft = static_cast<float>(std::max<std::int64_t>(videoMs / 1000, 0));

    // The collect button: its text at once, the button after its delay (taken as seconds).
    const float collectSeconds =
        claimDelayOverrideSeconds > 0.f
            ? claimDelayOverrideSeconds
            : static_cast<float>(m_settings ? m_settings->collectButtonDelayTime : 0);
    m_collectButton.SetButtonText(
        Tarnel::GetLocalisedText("Generic.CollectButton", {FormatWhole(m_amount, "")}));
    m_collectButton.SetActive(false);
    // A positive override wins over the settings; zero or a negative override falls back to them.
    // A result of 0 shows the button on the next Update.
    m_collectDelayLeft = std::max(collectSeconds, 0.f);
}

void VideoEarningsButtons::Update() {
    const float dt = Engine::Time::DeltaTime();
    // A countdown runs while it is 0 or more; -1 marks it as finished, so each reveal happens once
    // per Config.
    if (m_videoDelayLeft >= 0.f) {
        m_videoDelayLeft -= dt;
        if (m_videoDelayLeft <= 0.f) {
            m_videoDelayLeft = -1.f;
            const std::int32_t target = m_settings ? m_settings->ignoreDoubleTargetShowTriple : 0;
            // With a target of 3, counts 0 to 2 offer double and 3 or more offers triple. A target
            // of 0, which is also what missing settings give, means triple from the start. Forcing
            // triple skips the count altogether.
            ShowOffer(m_forceTriple || IgnoreCount() >= target ? Type::TRIPLE : Type::DOUBLE);
        }
    }
    if (m_collectDelayLeft >= 0.f) {
        m_collectDelayLeft -= dt;
        if (m_collectDelayLeft <= 0.f) {
            m_collectDelayLeft = -1.f;
            m_collectButton.SetActive(true);
        }
    }
}

// Shows one video button and hides the other, so double and triple are not on offer together. It
// can be repeated for the same offer, which refreshes the text and makes the button pressable
// again.
void VideoEarningsButtons::ShowOffer(ButtonTypePressed offer) {
    const bool triple = offer == Type::TRIPLE;
    const ButtonConfig& shown = triple ? m_tripleButton : m_doubleButton;
    const ButtonConfig& other = triple ? m_doubleButton : m_tripleButton;
    other.SetActive(false);
    shown.SetActive(true);
    shown.SetButtonText(Tarnel::GetLocalisedText(
        triple ? "Generic.TripleButton" : "Generic.DoubleButton", {FormatWhole(m_amount, "")}));
    shown.SetButtonInteractable(true);
    // Remembered for two later readers: the availability handler, which shows this offer again,
    // and CallCloseCallback, which may reset the count after a triple offer.
    m_videoRewardTryingToShow = offer;
}

// When no reachability service is registered the player counts as connected, so only a definite
// NotReachable blocks the press.
bool VideoEarningsButtons::HasInternetConnection() {
    auto reachability = Platform::Services::Get<Platform::IReachability>();
    return !reachability ||
           reachability->InternetReachability() != Platform::Reachability::NotReachable;
}

// Without an ads service the answer is false, and the press ends in the no-ad message.
bool VideoEarningsButtons::CanShowReardAd(const std::string& location) {
    auto* ads = TNCore::Revovavo::Instance().Ads();
    return ads && ads->CanShowRewardAd(location);
}

// Needs no connection or ad, so it goes straight to Press.
void VideoEarningsButtons::OnCollectPressed() {
    Press(Type::COLLECT);
}

void VideoEarningsButtons::OnDoublePressed() {
    OnVideoButtonPressed(Type::DOUBLE,
                         m_settings ? m_settings->adLocationDouble.value_or("") : std::string());
}

void VideoEarningsButtons::OnTriplePressed() {
    OnVideoButtonPressed(Type::TRIPLE,
                         m_settings ? m_settings->adLocationTriple.value_or("") : std::string());
}

void VideoEarningsButtons::OnVideoButtonPressed(ButtonTypePressed type,
                                                const std::string& location) {
    // Offline or without a video, the press tells the player and calls nothing.
    if (!HasInternetConnection()) {
        Tarnel::ShowPopUpInfo(nullptr, "");
        return;
    }
    // Asked at press time, because an ad may have come or gone since the offer was shown.
    if (!CanShowReardAd(location)) {
        Tarnel::ShowPopUpInfo(nullptr, Tarnel::GetLocalisedText(Tarnel::NO_AD_TO_SHOW_KEY));
        return;
    }
    Press(type);
}

// Common end of all three presses: it notifies the owner, plays the sound, then either finishes at
// once or asks for the ad.
void VideoEarningsButtons::Press(ButtonTypePressed type) {
    if (m_onButtonClicked) m_onButtonClicked(type);
    auto* audio = TNCore::Revovavo::Instance().Audio();
    if (TNAudio::AudioSoundList* sounds = audio ? audio->AudioSoundList() : nullptr)
        Tarnel::PlayOneShotSFX(sounds->ButtonPositive, 1.f, TNAudio::AudioManager::CHANNEL_SFX,
                               1.f);
    // Has to be set before CallCloseCallback runs or the ad is requested, since the result is
    // reported from this member and not from an argument.
    m_rewardPressed = type;
    if (type == Type::COLLECT) {
        CallCloseCallback();
        return;
    }
    // Done before the ad is requested, so the count is cleared whether or not the video is watched
    // to the end.
    if (type == Type::TRIPLE) SetIgnoreCount(0);
    const std::string location = !m_settings            ? std::string()
                                 : type == Type::DOUBLE ? m_settings->adLocationDouble.value_or("")
                                                        : m_settings->adLocationTriple.value_or("");
    // The answer may come after this component is gone: then it calls nothing.
    Engine::Ref<VideoEarningsButtons> self(this);
    Tarnel::ShowRewardAd(
        location,
        [self] {
            if (VideoEarningsButtons* live = self.Get()) live->OnVideoSuccess();
        },
        [self] {
            if (VideoEarningsButtons* live = self.Get()) live->AdFailed();
        });
}

// Reports the type that Press stored, as the ad's answer does not carry one.
void VideoEarningsButtons::OnVideoSuccess() {
    CallCloseCallback();
}

// Reached by a collect press or a finished video, not by a failed ad. It updates the ignore count
// before telling the owner, so the saved count is settled when the callback runs.
void VideoEarningsButtons::CallCloseCallback() {
    // Collecting while double is on offer takes a count of 2 to 3, which brings triple next time
    // if the target is 3. Choosing double leaves the count alone.
    if (m_rewardPressed != Type::DOUBLE) SetIgnoreCount(IgnoreCount() + 1);
    // Comes after the increment so that the reset wins: once triple has been offered, the count
    // ends at 0 whichever button was pressed, if the settings ask for it.
    if (m_videoRewardTryingToShow == Type::TRIPLE && m_settings &&
        m_settings->resetDoubleIgnoreCount)
        SetIgnoreCount(0);
    // The owner gets the pressed type twice, as the enum and as its integer value.
    if (m_videoSuccess) m_videoSuccess(m_rewardPressed, static_cast<std::int32_t>(m_rewardPressed));
}

// Leaves the ignore count and the buttons as they are; what follows is up to the owner's callback.
void VideoEarningsButtons::AdFailed() {
    if (m_onAdFailed) m_onAdFailed();
}

// Acts only when an ad becomes available and the delay has already revealed an offer. Losing
// availability hides nothing; the check at press time covers that case.
void VideoEarningsButtons::OnRewardAdAvailability(bool available) {
    if (!available || m_videoRewardTryingToShow == Type::NONE) return;
    ShowOffer(m_videoRewardTryingToShow);
}

ENGINE_REGISTER_COMPONENT(VideoEarningsButtons, "TNGameplay.VideoEarningsButtons");

}  // namespace TNGameplay
