#pragma once
// The button that buys an upgrade's next level with coins from the coin bank, or with a
// rewarded video once the player has been unable to afford it often enough. It shows the level,
// the cost and the value, a hint arrow, and the max look at the level cap. A video's answer
// reaches it only while it lives.

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace Engine {
class Button;
class FieldList;
class Text;
}  // namespace Engine
namespace TNCore::UI {
class UIAnimator;
}

namespace TNGameplay {

class UpgradeButton : public Engine::Behaviour {
public:
    enum class CostType { MONEY = 0, VIDEO = 1 };

    static constexpr const char* ANIM_DEFAULT = "Default";
    static constexpr const char* ANIM_VIDEOREWARD = "VideoReward";
    static constexpr const char* ANIM_DISABLED = "Disabled";
    static constexpr const char* ANIM_MAX = "Max";
    static constexpr const char* ANIM_PRESS = "Press";
    static constexpr float VFX_PRESS_SPAWN_TIME = 1.f;

    static void Reflect(Engine::FieldList& f);
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void UpdateUI();
    void OnPressed();
    CostType Mode() const { return m_costType; }
    std::int64_t ShownCost() const { return m_upgradeCost; }

    std::string m_levelString = "Level {0}";
    Engine::Ref<Engine::Text> m_level;
    Engine::Ref<Engine::Text> m_cost;
    Engine::Ref<Engine::Text> m_name;
    Engine::Ref<Engine::Button> m_button;
    std::string m_type;
    Engine::Ref<Engine::Text> m_value;
    Engine::Ref<Engine::GameObject> m_FTUEUpgradeArrow;
    Engine::Ref<TNCore::UI::UIAnimator> m_uiAnimator;
    Engine::Ref<Engine::GameObject> m_onPressVFX;
    std::string m_costValueFormat;

private:
    void SetOrder();
    void TrySetUpVideoReward();
    void CoinPurchase();
    void OnVideoSuccess();
    void OnVideoFailed() { UpdateUI(); }
    void OnGameStarted();
    void OnMoneyChanged(std::int64_t) { UpdateUI(); }
    void ShowMax();
    void PlayDefaultState();
    void PressEffect();
    void SetPressable(bool pressable);
    void Play(const char* state);
    std::int64_t Money() const;

    std::int64_t m_upgradeCost = 0;
    CostType m_costType = CostType::MONEY;
    bool m_firstEnabled = false;
    bool m_subscribed = false;
};

}  // namespace TNGameplay
