#pragma once
// The collect, double and triple buttons of a reward pop-up. The double or the triple offer
// (triple once the double was ignored often enough, "double_button_ignore_count" under the
// settings' earnings type) shows after its delay, the collect button after its own; a double or
// triple press plays a rewarded video first. The choice reaches the owner only while this
// component lives: a video that ends after it is gone calls nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "settings/GameSettings.h"
#include "settings/VideoRewardButtonSettings.h"

namespace Engine {
class Button;
class FieldList;
class Text;
}  // namespace Engine
namespace TNCore::UI {
class UIAnimator;
}

namespace TNGameplay {

class VideoEarningsButtons : public Engine::Behaviour {
public:
    enum class ButtonTypePressed { NONE = 0, COLLECT = 1, DOUBLE = 2, TRIPLE = 3 };
    using Settings = TNGameSettings::GameSettings::VideoRewardButtonSettings;
    using ButtonCallback = std::function<void(ButtonTypePressed)>;
    using SuccessCallback = std::function<void(ButtonTypePressed, std::int32_t)>;

    struct ButtonConfig {
        static void Reflect(Engine::FieldList& f);
        void SetButtonText(const std::string& text) const;
        void SetActive(bool active) const;
        void SetButtonInteractable(bool interactable) const;
        void PlayAnimation(const std::string& state) const;

        Engine::Ref<TNCore::UI::UIAnimator> m_anim;
        Engine::Ref<Engine::Text> m_text;
        Engine::Ref<Engine::Button> m_button;
        Engine::Ref<Engine::GameObject> m_visual;
    };

    static constexpr const char* IGNORE_COUNT_KEY = "double_button_ignore_count";

    static void Reflect(Engine::FieldList& f);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Config(std::int64_t amount, std::shared_ptr<const Settings> settings,
                ButtonCallback onButtonClicked, SuccessCallback onVideoSuccess, bool forceTriple,
                std::function<void()> onAdFailed, float claimDelayOverrideSeconds);
    void UpdateAmount(std::int64_t amount) { m_amount = amount; }

    void OnCollectPressed();
    void OnDoublePressed();
    void OnTriplePressed();

    static bool HasInternetConnection();
    static bool CanShowReardAd(const std::string& location);

    ButtonTypePressed OfferShown() const { return m_videoRewardTryingToShow; }
    std::int32_t IgnoreCount() const;

    ButtonConfig m_doubleButton;
    ButtonConfig m_tripleButton;
    ButtonConfig m_collectButton;

private:
    void ShowOffer(ButtonTypePressed offer);
    void OnVideoButtonPressed(ButtonTypePressed type, const std::string& location);
    void Press(ButtonTypePressed type);
    void CallCloseCallback();
    void OnVideoSuccess();
    void AdFailed();
    void OnRewardAdAvailability(bool available);
    void SetIgnoreCount(std::int32_t count) const;
    std::string EarningsType() const;

    std::int64_t m_amount = 0;
    ButtonTypePressed m_rewardPressed = ButtonTypePressed::NONE;
    ButtonTypePressed m_videoRewardTryingToShow = ButtonTypePressed::NONE;
    SuccessCallback m_videoSuccess;
    std::function<void()> m_onAdFailed;
    ButtonCallback m_onButtonClicked;
    std::shared_ptr<const Settings> m_settings;
    bool m_forceTriple = false;
    float m_videoDelayLeft = -1.f;    // seconds until the video offer shows; < 0: none waiting
    float m_collectDelayLeft = -1.f;  // seconds until the collect button shows
    bool m_subscribed = false;
};

}  // namespace TNGameplay
