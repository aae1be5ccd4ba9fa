/*
 * Ties a house-ad player to the three places that show one, deciding when it starts, what follows
 * its end and which event a click sends. Each owner receives its location through Init and finds
 * the CrossPromotion component on its own object, so Init has to run before Start. The pop-up
 * stays until a press or a failed ad closes it, and the banner destroys itself once its ad has
 * played or failed. The ambient panel stays in the scene and checks its rules again whenever it is
 * enabled.
 */
#include "monetisation/CrossPromotion/CrossPromotionOwners.h"

#include <cmath>

#include "engine/animation/AnimationEvents.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "monetisation/Ads/AdEvents.h"
#include "monetisation/CrossPromotion/CrossPromotionHelpers.h"
#include "monetisation/CrossPromotion/CrossPromotionLocation.h"

namespace TNCrossPromotion {

namespace {

// The templates' buttons reach the owners by name.
const bool s_operationsRegistered = [] {
    using E = const Engine::AnimationEvent&;
    Engine::AnimationEvents::Register<CrossPromotionInterstitialPopup>(
        "PressedAdd", [](CrossPromotionInterstitialPopup& p, E) { p.PressedAdd(); });
    Engine::AnimationEvents::Register<CrossPromotionInterstitialPopup>(
        "PressedX", [](CrossPromotionInterstitialPopup& p, E) { p.PressedX(); });
    Engine::AnimationEvents::Register<CrossPromotionBanner>(
        "PressedButton", [](CrossPromotionBanner& b, E) { b.PressedButton(); });
    Engine::AnimationEvents::Register<CrossPromotionAmbient>(
        "PressedButton", [](CrossPromotionAmbient& a, E) { a.PressedButton(); });
    // The value itself carries nothing; initialising the constant is what runs the registrations,
    // before any template button can be pressed.
    return true;
}();

// An unset or destroyed object is passed over, so callers need no check of their own.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

}  // namespace

// --- Interstitial pop-up ------------------------------------------------------------------

void CrossPromotionInterstitialPopup::Reflect(Engine::FieldList& f) {
    f.Field("m_closeButtonTimerText", &CrossPromotionInterstitialPopup::m_closeButtonTimerText)
        .Field("m_closeButtonTimerObject",
               &CrossPromotionInterstitialPopup::m_closeButtonTimerObject)
        .Field("m_closeButtonIconObject",
               &CrossPromotionInterstitialPopup::m_closeButtonIconObject);
}

ENGINE_REGISTER_COMPONENT(CrossPromotionInterstitialPopup,
                          "TNCrossPromotion.CrossPromotionInterstitialPopup");

// A null location is accepted: the delay becomes 0, the close icon shows at once, and Start then
// closes the pop-up.
CrossPromotionInterstitialPopup* CrossPromotionInterstitialPopup::Init(
    CrossPromotionLocation* location, std::string analyticsLocation) {
    m_analyticsLocation = std::move(analyticsLocation);
    m_crossPromotion = GetComponent<CrossPromotion>();
    if (auto* player = m_crossPromotion.Get()) player->Initialize(location, {});
    m_closeButtonTimer = location ? location->GetDelayBeforeClose() : 0.f;
    // Exactly one of icon and countdown is made active. With no delay the countdown object is off,
    // which also keeps Update from doing anything.
    if (m_closeButtonTimer <= 0.f) {
        SetActive(m_closeButtonIconObject, true);
        SetActive(m_closeButtonTimerObject, false);
    } else {
        SetActive(m_closeButtonIconObject, false);
        SetActive(m_closeButtonTimerObject, true);
        ShowCountdown();
    }
    // Kept as a copy because OnDestroy reports the name without going back to the location.
    m_locationName = location ? location->Name() : std::string();
    return this;
}

void CrossPromotionInterstitialPopup::ShowCountdown() {
    // Rounds up, so 2.3 seconds left reads "3" and 0.2 reads "1". A "0" is never shown, since both
    // callers come here only while the timer is above zero.
    if (auto* text = m_closeButtonTimerText.Get())
        text->SetText(std::to_string(static_cast<int>(std::ceil(m_closeButtonTimer))));
}

void CrossPromotionInterstitialPopup::Start() {
    CrossPromotion* player = m_crossPromotion.Get();
    CrossPromotionLocation* location = player ? player->Location() : nullptr;
    // The location is read back through the player, so a missing component and a missing location
    // end the same way. CanShow is asked again here because Init does not ask it.
    if (!location || !location->CanShow()) {
        Close();
        return;
    }
    // No callback is given for a played ad: its end leaves the pop-up open for the player to press
    // the ad or the close control. Only a failure closes it from here.
    player->PlayAd(
        nullptr, [this] { Close(); }, false);
    Engine::Log::Info("frame " + std::to_string(Engine::Time::FrameCount()) +
                      ": house interstitial shown: " + location->Name() + " (" +
                      player->GetCurrentAdAnalyticName() + ")");
    Helpers::SendAdEvent("tarnel_intersitial_displayed", player->GetCurrentAdAnalyticName(),
                         &m_analyticsLocation);
}

void CrossPromotionInterstitialPopup::Update() {
    Engine::GameObject* countdown = m_closeButtonTimerObject.Get();
    // The countdown object's active state doubles as the running flag, so no frame is counted
    // after the icon has replaced it.
    if (!countdown || !countdown->activeSelf()) return;
    // Unscaled time keeps the countdown going while the game is paused by its time scale. A 2
    // second delay with frames of 0.5 shows "2", "1", "1" and then the icon.
    m_closeButtonTimer -= Engine::Time::UnscaledDeltaTime();
    if (m_closeButtonTimer <= 0.f) {
        SetActive(m_closeButtonIconObject, true);
        countdown->SetActive(false);
    } else {
        ShowCountdown();
    }
}

void CrossPromotionInterstitialPopup::PressedAdd() {
    CrossPromotion* player = m_crossPromotion.Get();
    // The name is read before the press and the close, so the event carries the ad that was on
    // screen whatever those two calls change.
    const std::string name = player ? player->GetCurrentAdAnalyticName() : std::string();
    if (player) player->PressedAdd();
    Close();
    Helpers::SendAdEvent("tarnel_intersitial_clicked", name, &m_analyticsLocation);
}

void CrossPromotionInterstitialPopup::PressedX() {
    CrossPromotion* player = m_crossPromotion.Get();
    const std::string name = player ? player->GetCurrentAdAnalyticName() : std::string();
    // Close plays the negative button sound.
    Close();
    Helpers::SendAdEvent("tarnel_intersitial_closed", name, &m_analyticsLocation);
}

// Reporting from here gives one place for the ways the pop-up can end: a press on the ad, the
// close control or a failed ad.
void CrossPromotionInterstitialPopup::OnDestroy() {
    PopUpBase::OnDestroy();
    TNAds::Ads::AdEvents::SendCrossPromotionAdShownEvent(m_locationName);
    TNAds::Ads::AdEvents::SendAdShownEvent(m_locationName);
}

// --- Banner --------------------------------------------------------------------------------

void CrossPromotionBanner::Reflect(Engine::FieldList&) {}

ENGINE_REGISTER_COMPONENT(CrossPromotionBanner, "TNCrossPromotion.CrossPromotionBanner");

void CrossPromotionBanner::Init(CrossPromotionLocation* location, Callback callback,
                                Callback failCallback) {
    m_playedCallback = std::move(callback);
    m_failCallback = std::move(failCallback);
    m_crossPromotion = GetComponent<CrossPromotion>();
    if (auto* player = m_crossPromotion.Get()) player->Initialize(location, {});
}

void CrossPromotionBanner::Start() {
    if (auto* player = m_crossPromotion.Get())
        player->PlayAd([this] { Played(); }, [this] { Failed(); }, false);
}

void CrossPromotionBanner::Played() {
    // The callback is moved to a local and both members are cleared before it runs, so at most one
    // of the two outcomes is ever reported, even if the callback leads back into this banner. The
    // explicit nullptr is needed because a moved-from std::function has no specified state.
    Callback played = std::move(m_playedCallback);
    m_playedCallback = nullptr;
    m_failCallback = nullptr;
    if (played) played();
    Engine::Object::Destroy(gameObject());
}

void CrossPromotionBanner::Failed() {
    Callback failed = std::move(m_failCallback);
    m_failCallback = nullptr;
    m_playedCallback = nullptr;
    if (failed) failed();
    // Destruction follows the callback, so the banner object still exists while its owner reacts.
    Engine::Object::Destroy(gameObject());
}

void CrossPromotionBanner::PressedButton() {
    CrossPromotion* player = m_crossPromotion.Get();
    if (!player) return;
    const std::string name = player->GetCurrentAdAnalyticName();
    // The press does not remove the banner; that is left to Played and Failed.
    player->PressedAdd();
    Helpers::SendAdEvent("tarnel_banner_clicked", name, nullptr);
}

// --- Ambient panel -------------------------------------------------------------------------

void CrossPromotionAmbient::Reflect(Engine::FieldList&) {}

ENGINE_REGISTER_COMPONENT(CrossPromotionAmbient, "TNCrossPromotion.CrossPromotionAmbient");

// Only stores what it is given; the player is not touched until Check runs.
void CrossPromotionAmbient::Init(CrossPromotionLocation* location, std::string analyticsLocation,
                                 std::vector<CrossPromotion::VisualDependency> dependencies) {
    m_crossPromoLocation = location;
    m_analyticsLocation = std::move(analyticsLocation);
    m_visualDependencies = std::move(dependencies);
}

void CrossPromotionAmbient::Start() {
    // The flag is set after the first check, so an OnEnable that comes before Start does nothing
    // and the rules are not tested before Init has supplied the location.
    Check();
    m_started = true;
}

void CrossPromotionAmbient::OnEnable() {
    if (m_started) Check();
}

void CrossPromotionAmbient::Check() {
    bool lookedUp = false;
    if (!m_crossPromotion.Get()) {
        m_crossPromotion = GetComponent<CrossPromotion>();
        lookedUp = true;
    }
    CrossPromotion* player = m_crossPromotion.Get();
    if (!player) return;
    // Hiding comes first, so each early return below leaves the panel out of sight, including one
    // that was playing before it was disabled.
    player->Hide();
    if (!Helpers::HasInternet()) return;
    CrossPromotionLocation* location = m_crossPromoLocation;
    // The order matters: the boots rule is evaluated at most once per run, and the short circuit
    // keeps a location that fails CanShow from using up that evaluation.
    if (!location || !location->CanShow() || !location->CanShow_BootsBetween() ||
        !location->CanShow_TimeBefore())
        return;
    if (lookedUp) {
        player->Initialize(location, std::move(m_visualDependencies));
        m_visualDependencies.clear();
    }
    // Neither outcome needs a callback, as the panel has no owner waiting for a result.
    player->PlayAd(nullptr, nullptr, true);
}

void CrossPromotionAmbient::PressedButton() {
    CrossPromotion* player = m_crossPromotion.Get();
    if (!player) return;
    const std::string name = player->GetCurrentAdAnalyticName();
    player->PressedAdd();
    Helpers::SendAdEvent("ambient_video_clicked", name, &m_analyticsLocation);
}

}  // namespace TNCrossPromotion
