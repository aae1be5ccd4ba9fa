#pragma once
// The rate-us prompt: the player picks stars; a high rating leads to the store page, a low one
// to a feedback e-mail. Stars fill one after another; a low rating waits a moment before the
// confirm button appears, so a player still choosing can change it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/UI/PopUpBase.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace TNRating::UI {

class RatePopUp : public TNCore::UI::PopUpBase {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/RatePopUp";

    static constexpr const char* TEXT_TITLE = "RatingWidget.Title";
    static constexpr const char* TEXT_GAMENAME = "Generic.GameName";
    static constexpr const char* TEXT_PLEASERATE = "RatingWidget.PleaseRate";
    static constexpr const char* TEXT_FEEDBACK = "RatingWidget.Feedback";
    static constexpr const char* TEXT_RATE = "RatingWidget.Rate";
    static constexpr const char* RATING_LOW = "RatingWidget.Low";
    static constexpr const char* RATING_HIGH = "RatingWidget.HighPrize";
    static constexpr const char* RATING_THANKS = "RatingWidget.Thanks";
    static constexpr const char* RATING_DISMISS = "RatingWidget.Dismiss";
    static constexpr const char* ANIM_EMPTY = "Empty";
    static constexpr const char* ANIM_FILLEDIN = "FilledIn";
    static constexpr const char* ANIM_FILLEDLOOP = "FilledLoop";
    static constexpr const char* PRIZE_CATEGORY = "beat";
    static constexpr float STAR_DELAY = 0.1f;
    static constexpr float SHOW_BUTTON_DELAY = 1.5f;

    static constexpr const char* EVENT_RATE_US_PRESSED = "rate_us_pressed";
    static constexpr const char* PARAM_RATING = "rating";
    static constexpr const char* CLOSE_NOT_NOW = "Not Now";
    static constexpr const char* CLOSE_LEAVE_FEEDBACK = "Leave Feedback";

    static void Reflect(Engine::FieldList& f);

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    /// A star button: n counts from 1.
    void OnStarPressed(std::int32_t n);
    void OnNotNowPressed();
    void OnConfirmPressed();
    /// Opens the store page without locking input.
    void OpenReviewPage();

    /// Form-data escaping (UTF-8, space as "+"), then every "+" as "%20" for mail clients.
    static std::string EscapeURL(const std::string& text);
    /// The store page of the running platform; empty when the settings give none.
    static std::string AppStoreURL();

    std::int32_t Rating() const { return m_rating; }
    bool Rated() const { return m_rated; }
    bool LeftFeedback() const { return m_leftFeedback; }

    // Editor-set.
    std::vector<Engine::Ref<Engine::Animator>> m_stars;
    Engine::Ref<Engine::Text> m_title;
    Engine::Ref<Engine::Text> m_content;
    Engine::Ref<Engine::Text> m_buttonText;
    Engine::Ref<Engine::Button> m_button;
    Engine::Ref<Engine::Button> m_closeButton;
    Engine::Ref<Engine::GameObject> m_lockInputLayer;

private:
    Engine::Routine FillStarAfter(std::size_t index, float delay);
    Engine::Routine ShowFeedbackButtonAfterDelay();
    void StopButtonRoutine();
    void ShowConfirmButton();
    void SendRatedEvent();
    void OpenStorePage();
    void LeaveFeedback();
    void SetCloseType(const std::string& closeType);

    std::int32_t m_rating = 0;
    bool m_rated = false;
    Engine::RoutineHandle m_showButtonsRoutine;
    bool m_leftFeedback = false;
};

}  // namespace TNRating::UI
