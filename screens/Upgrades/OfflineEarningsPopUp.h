#pragma once
// The pop-up that offers what was earned while away: round-half-even(value per minute) x whole
// minutes, written with its symbol. Collect (or continue) pays the amount, restarts the time
// away and closes. A double or triple press keeps the pop-up open until its video ends: a video
// that finishes pays the amount times two or three and closes; one that fails leaves the
// buttons. It pays only while it lives and is not closing, and it counts as showing from its
// creation to its destruction, however it closes.

#include <cstdint>
#include <memory>
#include <string>

#include "core/UI/PopUpBase.h"
#include "screens/Upgrades/VideoEarningsButtons.h"

namespace Engine {
class FieldList;
class Text;
}  // namespace Engine

namespace TNGameplay {

class OfflineEarningsPopUp : public TNCore::UI::PopUpBase {
public:
    static constexpr const char* RESOURCE_PATH = "Popups/OfflineEarningsPopUp";
    using Type = VideoEarningsButtons::ButtonTypePressed;

    static void Reflect(Engine::FieldList& f);
    static bool IsShowing() { return s_isShowing; }
    static void ResetForTesting() { s_isShowing = false; }

    void Awake() override;
    void OnDestroy() override;

    void Configure(std::int64_t secondsAway, float earningsPerMinute,
                   std::shared_ptr<const VideoEarningsButtons::Settings> buttonSettings);
    void OnButtonSelection(Type type);
    void OnContinueButtonPressed();
    void OnVideoSuccess(Type type, std::int32_t multiplier);

    std::int64_t Amount() const { return m_amount; }

    Engine::Ref<Engine::Text> m_amountUI;
    std::string m_earnedAmountFormat = "#,##0";
    Engine::Ref<VideoEarningsButtons> m_earningsButtons;
    std::string m_symbol = "$";
    /// The plain continue button, hidden when the reward buttons are configured.
    Engine::Ref<Engine::GameObject> m_continueButton;

private:
    void Pay(std::int64_t coins);

    std::int64_t m_amount = 0;
    bool m_paid = false;
    static inline bool s_isShowing = false;
};

}  // namespace TNGameplay
