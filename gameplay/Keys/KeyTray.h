#pragma once
// The key slots of the game screen. When a key is collected, a key icon appears where the key
// was on screen and flies into the slot of the new key (the last slot once more keys are held
// than there are slots); the slots below it show as unlocked, the others as locked. Main thread
// only.

#include <glm/glm.hpp>
#include <vector>

#include "core/UI/UIAnimator.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"

class KeyTray : public Engine::Behaviour {
public:
    static constexpr const char* ANIM_KEYTRAYDOWN = "KeyTrayDown";
    static constexpr const char* ANIM_KEYTRAYUP = "KeyTrayUp";
    static constexpr const char* ANIM_KEYTRAYIDLE = "KeyTrayIdle";
    static constexpr const char* ANIM_KEYTRAYUPIDLE = "KeyTrayUpIdle";
    static constexpr const char* ANIM_PRIZECHEST_KEYAWARDED = "PrizeChest-KeyAwarded";
    static constexpr const char* ANIM_PRIZECHEST_KEYLOCKED = "PrizeChest-KeyLocked";
    static constexpr const char* ANIM_PRIZECHEST_KEYUNLOCKED = "PrizeChest-KeyUnlocked";
    static constexpr const char* ANIM_PRIZECHEST_KEYSLICED = "PrizeChest-KeySliced";
    static constexpr int KEY_SLICED_CHANNEL = 14;
    static constexpr int KEY_PLUGGED_CHANNEL = 13;

    static void Reflect(Engine::FieldList& f);

    void Awake() override;
    void OnDestroy() override;

    /// The collection animation of a key collected at `position` (world).
    void GameplayEvents_KeySliced(glm::vec3 position);
    void OnKeyMoved();
    void KeyRewarded();

    /// The slot receiving the last key; -1 before any.
    int ReceivingSlot() const { return m_receivingSlot; }
    /// What each slot was last told to show.
    const std::vector<std::string>& SlotStates() const { return m_slotStates; }
    Engine::GameObject* FlyingKey() const { return m_key.Get(); }

    // Editor-set.
    Engine::Ref<TNCore::UI::UIAnimator> m_trayAnim;
    Engine::Ref<Engine::GameObject> m_uiKey;
    std::vector<Engine::Ref<TNCore::UI::UIAnimator>> m_keyAnims;
    Engine::AnimationCurve m_movementCurve;
    float m_duration = 0.6f;

private:
    static Engine::Routine MoveKey(KeyTray* self);

    Engine::Ref<Engine::GameObject> m_key;
    Engine::Ref<TNCore::UI::UIAnimator> m_currentKeyAnim;
    Engine::Ref<Engine::Transform> m_targetTrans;
    std::vector<std::string> m_slotStates;
    int m_receivingSlot = -1;
    bool m_subscribed = false;
};
