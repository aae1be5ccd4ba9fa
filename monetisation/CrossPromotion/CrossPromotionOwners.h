#pragma once
// The three owners of a house-ad player: the full-screen interstitial pop-up (interstitial and
// boot locations) with its close control behind a countdown, the one-ad banner that makes room
// for the ads manager's next decision, and the ambient panel of the start screen that loops
// through its location. The display creates them from their templates. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "core/UI/PopUpBase.h"
#include "core/Utils/BaseBehaviour.h"
#include "engine/scene/Object.h"
#include "monetisation/CrossPromotion/CrossPromotion.h"

namespace Engine {
class FieldList;
class GameObject;
class Text;
}  // namespace Engine

namespace TNCrossPromotion {

class CrossPromotionLocation;

class CrossPromotionInterstitialPopup : public TNCore::UI::PopUpBase {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/CrossPromotionInterstitialPopup";
    static void Reflect(Engine::FieldList& f);

    /// Hands the player its location and sets the close control from "delayBeforeClose".
    CrossPromotionInterstitialPopup* Init(CrossPromotionLocation* location,
                                          std::string analyticsLocation);
    /// Closes at once when there is nothing to show; otherwise plays one ad (an ad that fails
    /// closes the pop-up) and sends "tarnel_intersitial_displayed".
    void Start() override;
    /// The countdown of the close control, in unscaled time.
    void Update() override;
    void OnDestroy() override;
    /// The ad: its link, then close.
    void PressedAdd();
    /// The close control.
    void PressedX();

    float CloseButtonTimer() const { return m_closeButtonTimer; }
    CrossPromotion* Player() const { return m_crossPromotion.Get(); }

    Engine::Ref<Engine::Text> m_closeButtonTimerText;
    Engine::Ref<Engine::GameObject> m_closeButtonTimerObject;
    Engine::Ref<Engine::GameObject> m_closeButtonIconObject;

private:
    void ShowCountdown();

    Engine::Ref<CrossPromotion> m_crossPromotion;
    std::string m_analyticsLocation;
    float m_closeButtonTimer = 0.f;
    std::string m_locationName;
};

class CrossPromotionBanner : public TNCore::Utils::BaseBehaviour {
public:
    using Callback = std::function<void()>;
    static void Reflect(Engine::FieldList& f);

    void Init(CrossPromotionLocation* location, Callback callback, Callback failCallback);
    void Start() override;
    void PressedButton();

private:
    void Played();
    void Failed();

    Engine::Ref<CrossPromotion> m_crossPromotion;
    Callback m_playedCallback;
    Callback m_failCallback;
};

class CrossPromotionAmbient : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);

    void Init(CrossPromotionLocation* location, std::string analyticsLocation,
              std::vector<CrossPromotion::VisualDependency> dependencies);
    void Start() override;
    void OnEnable() override;
    void PressedButton();
    CrossPromotion* Player() const { return m_crossPromotion.Get(); }

private:
    void Check();

    Engine::Ref<CrossPromotion> m_crossPromotion;
    CrossPromotionLocation* m_crossPromoLocation = nullptr;
    std::string m_analyticsLocation;
    bool m_started = false;
    std::vector<CrossPromotion::VisualDependency> m_visualDependencies;
};

}  // namespace TNCrossPromotion
