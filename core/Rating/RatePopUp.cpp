/*
 * Runs the rate-us prompt from the star press to closing. Button events arrive by name, and the
 * pressed star sets m_rating, which the confirm step and the analytics event read later. m_rated
 * fixes the choice: at once for a rating that reaches the threshold, after a delay for a lower
 * one. Confirming a low rating opens a mail draft and closes the prompt; confirming a high one
 * opens the store link and leaves closing to the next application pause callback.
 */
#include "core/Rating/RatePopUp.h"

#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/AudioAccess.h"
#include "core/Locator/GameSettingsAccess.h"
#include "core/Locator/ServerAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "core/Utils/URLEscape.h"
#include "engine/animation/AnimationEvents.h"
#include "platform/ILinkOpener.h"
#include "platform/IReachability.h"
#include "platform/Services.h"
#include "settings/GameSettings.h"
#include "settings/Links.h"
#include "settings/RatingsSettings.h"

namespace TNRating::UI {

namespace {

constexpr int CHANNEL_SFX = 2;

// The template's buttons reach the prompt by name.
const bool s_operationsRegistered = [] {
    using E = const Engine::AnimationEvent&;
    // The star's number travels in the event's intParameter, so one operation can serve several
    // star buttons.
    Engine::AnimationEvents::Register<RatePopUp>(
        "OnStarPressed", [](RatePopUp& p, E e) { p.OnStarPressed(e.intParameter); });
    Engine::AnimationEvents::Register<RatePopUp>("OnNotNowPressed",
                                                 [](RatePopUp& p, E) { p.OnNotNowPressed(); });
    Engine::AnimationEvents::Register<RatePopUp>("OnConfirmPressed",
                                                 [](RatePopUp& p, E) { p.OnConfirmPressed(); });
    // The value carries no result; it exists so that the registrations run while the statics are
    // initialised.
    return true;
}();

// Stays silent when the audio service or its sound list is not there, so a press still works
// without sound.
void PlayButtonSound() {
    auto* audio = TNCore::Revovavo::Instance().Audio();
    if (!audio) return;
    TNAudio::AudioSoundList* sounds = audio->AudioSoundList();
    if (!sounds) return;
    audio->PlaySFX(sounds->ButtonNegative, 0, true, false, nullptr, CHANNEL_SFX, 1.f);
}

// The lowest rating that counts as high: with a threshold of 4, three stars lead to feedback and
// four to the store. Without settings the default of a fresh RatingsSettings applies.
std::int32_t ReviewThreshold() {
    auto settings = ::Tarnel::GetGameSettings();
    return settings ? settings->GetRatingsSettings()->ratingReviewThreshold
                    : TNGameSettings::RatingsSettings{}.ratingReviewThreshold;
}

// Any network path at all; without a reachability bridge the link opener is left to find out.
bool HasInternet() {
    auto reachability = Platform::Services::Get<Platform::IReachability>();
    return !reachability ||
           reachability->InternetReachability() != Platform::Reachability::NotReachable;
}

void OpenLink(const std::string& url) {
    if (auto opener = Platform::Services::Get<Platform::ILinkOpener>()) opener->OpenURL(url);
}

std::string Localised(const std::string& key) {
    return ::Tarnel::GetLocalisedText(key);
}
std::string Localised(const std::string& key, const std::string& argument) {
    return ::Tarnel::GetLocalisedText(key, {argument});
}

// A label that the template leaves unset is skipped.
void SetTextOf(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

void RatePopUp::Reflect(Engine::FieldList& f) {
    f.Field("m_stars", &RatePopUp::m_stars)
        .Field("m_title", &RatePopUp::m_title)
        .Field("m_content", &RatePopUp::m_content)
        .Field("m_buttonText", &RatePopUp::m_buttonText)
        .Field("m_button", &RatePopUp::m_button)
        .Field("m_closeButton", &RatePopUp::m_closeButton)
        .Field("m_lockInputLayer", &RatePopUp::m_lockInputLayer);
}

void RatePopUp::Awake() {
    CreateSchema();
}

void RatePopUp::Start() {
    // The inner call fetches the game's name, which is then the argument of the title text.
    SetTextOf(m_title, Localised(TEXT_TITLE, Localised(TEXT_GAMENAME)));
    SetTextOf(m_content, Localised(TEXT_PLEASERATE));
    // Hidden until a rating is settled, so the button cannot confirm while m_rating is still 0.
    if (Engine::Button* button = m_button.Get()) button->gameObject()->SetActive(false);
}

// The argument is not looked at: the first callback after a store link was opened closes the
// prompt, and earlier ones do nothing.
void RatePopUp::OnApplicationPause(bool) {
    // The player comes back from the store page: the prompt has done its job.
    if (!m_leftFeedback) return;
    if (Engine::GameObject* lock = m_lockInputLayer.Get()) lock->SetActive(false);
    Close();
}

void RatePopUp::OnStarPressed(std::int32_t n) {
    // Once the rating is settled further presses are ignored, which also keeps the analytics event
    // to one per prompt.
    if (m_rated) return;
    PlayButtonSound();
    m_rating = n;
    // Each star is emptied before the chosen ones fill in turn: n = 3 fills indices 0, 1 and 2
    // after 0, 0.1 and 0.2 seconds. The comparison is signed, so an n of 0 or less fills none.
    for (std::size_t i = 0; i < m_stars.size(); ++i) {
        if (Engine::Animator* star = m_stars[i].Get()) star->Play(ANIM_EMPTY);
        if (static_cast<std::int64_t>(i) < n)
            StartRoutine(FillStarAfter(i, static_cast<float>(i) * STAR_DELAY));
    }
    if (n < ReviewThreshold()) {
        SetTextOf(m_content, Localised(RATING_LOW));
        // A new low choice cancels the earlier wait, so the delay counts from the last press and
        // only the latest rating is reported.
        StopButtonRoutine();
        m_showButtonsRoutine = StartRoutine(ShowFeedbackButtonAfterDelay());
        return;
    }
    SetTextOf(m_buttonText, Localised(TEXT_RATE));
    SetTextOf(m_content, Localised(RATING_HIGH));
    ShowConfirmButton();
    m_rated = true;
    // A wait left from an earlier low choice would otherwise put the feedback label on the button
    // and send a second event.
    StopButtonRoutine();
    SendRatedEvent();
}

void RatePopUp::OnNotNowPressed() {
    PlayButtonSound();
    SetCloseType(CLOSE_NOT_NOW);
    Close();
}

void RatePopUp::OnConfirmPressed() {
    PlayButtonSound();
    if (!HasInternet()) {
        ::Tarnel::ShowPopUpInfo(nullptr, "");
        // Returns with the prompt still open and the rating kept, so the player can confirm again
        // once connected.
        return;
    }
    // The same threshold as in OnStarPressed, so the branch taken matches the label on the button.
    if (m_rating < ReviewThreshold()) {
        LeaveFeedback();
        SetCloseType(CLOSE_LEAVE_FEEDBACK);
        Close();
        return;
    }
    OpenStorePage();
}

void RatePopUp::OpenReviewPage() {
    const std::string url = AppStoreURL();
    // With no link m_leftFeedback stays false, so a later pause callback does not close the
    // prompt.
    if (url.empty()) return;
    OpenLink(url);
    m_leftFeedback = true;
}

std::string RatePopUp::EscapeURL(const std::string& text) {
    return TNCore::Utils::EscapeURLForMailLink(text);
}

// Missing settings, a missing links group and a missing link value all give the empty string,
// which callers take as "no page to open".
std::string RatePopUp::AppStoreURL() {
    auto settings = ::Tarnel::GetGameSettings();
    if (!settings || !settings->links) return {};
#if defined(__ANDROID__)
    // The platform is chosen at build time; every build other than Android takes the iOS link.
    const TNServer::Text& link = settings->links->appstoreAndroidURL;
#else
    const TNServer::Text& link = settings->links->appstoreIOSURL;
#endif
    return link.value_or(std::string());
}

Engine::Routine RatePopUp::FillStarAfter(std::size_t index, float delay) {
    co_await Engine::WaitSeconds{delay};
    // m_stars is public and may have changed during the wait, so both the index and the reference
    // are checked again.
    if (index < m_stars.size())
        if (Engine::Animator* star = m_stars[index].Get()) star->Play(ANIM_FILLEDIN);
}

// m_rated stays false during the wait, which is what lets OnStarPressed accept another choice.
// After it the rating is final and is reported.
Engine::Routine RatePopUp::ShowFeedbackButtonAfterDelay() {
    co_await Engine::WaitSeconds{SHOW_BUTTON_DELAY};
    SetTextOf(m_buttonText, Localised(TEXT_FEEDBACK));
    ShowConfirmButton();
    m_rated = true;
    SendRatedEvent();
}

// With no wait under way this merely clears the handle, so callers need not check first.
void RatePopUp::StopButtonRoutine() {
    if (m_showButtonsRoutine.IsRunning()) StopRoutine(m_showButtonsRoutine);
    m_showButtonsRoutine = {};
}

void RatePopUp::ShowConfirmButton() {
    if (Engine::Button* button = m_button.Get()) button->gameObject()->SetActive(true);
}

void RatePopUp::SendRatedEvent() {
    if (auto* analytics = TNCore::Revovavo::Instance().Analytics())
        analytics->SendEvent(EVENT_RATE_US_PRESSED, PARAM_RATING, std::to_string(m_rating));
}

void RatePopUp::OpenStorePage() {
    // Without a known link the prompt stays open and usable.
    const std::string url = AppStoreURL();
    // This check must come before the lock: the lock is lifted only after m_leftFeedback is set,
    // so locking without a link would leave the prompt stuck.
    if (url.empty()) return;
    if (Engine::GameObject* lock = m_lockInputLayer.Get()) lock->SetActive(true);
    OpenLink(url);
    m_leftFeedback = true;
}

void RatePopUp::LeaveFeedback() {
    PlayButtonSound();
    auto* server = TNCore::Revovavo::Instance().Server();
    // Without the server service the id is empty and the mail is still opened.
    const std::string playerId = server ? server->GetPlayerID() : std::string();
    const std::string gameName = Localised(TEXT_GAMENAME);
    const std::string recipient = Localised("Feedback.EmailRecipient", gameName);
    // Subject and body sit in the link's query, where a raw "&" would end the value early: "A & B"
    // becomes "A%20%26%20B". The recipient stands before the query and goes in as it is.
    const std::string subject = EscapeURL(Localised("Feedback.EmailSubject", gameName));
    const std::string body = EscapeURL(Localised("Feedback.EmailBody", playerId));
    OpenLink("mailto:" + recipient + "?subject=" + subject + "&body=" + body);
}

void RatePopUp::SetCloseType(const std::string& closeType) {
    auto schema = GetSchema();
    const auto& hooks = Schemas();
    // Without a schema or a setter hook the close type is simply not recorded; closing does not
    // depend on it.
    if (schema && hooks.setCloseType) hooks.setCloseType(schema, closeType);
}

ENGINE_REGISTER_COMPONENT(RatePopUp, "TNRating.UI.RatePopUp");

}  // namespace TNRating::UI
