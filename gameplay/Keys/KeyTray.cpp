/*
 * Plays the collection sequence that starts with the KeySliced event. The handler sets the slot
 * states, lowers the tray and puts an icon on the main canvas; the MoveKey routine then carries
 * that icon to the receiving slot over several frames. OnKeyMoved removes the icon and starts the
 * slot's award animation, whose callback, KeyRewarded, raises the tray. The steps share m_key,
 * m_targetTrans and m_currentKeyAnim, which the handler must fill before the routine starts.
 */
#include "gameplay/Keys/KeyTray.h"

#include <algorithm>
#include <glm/gtx/compatibility.hpp>

#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Keys/PrizeKeyManager.h"
#include "gameplay/Kit/CanvasPositioningExtensions.h"

ENGINE_REGISTER_COMPONENT(KeyTray, "KeyTray");

namespace {

TNAudio::AudioSoundList* SoundList() {
    auto* audio = TNCore::Revovavo::Instance().Audio();
    // Null without an audio service, so callers must test the result before they read a sound from
    // it.
    return audio ? audio->AudioSoundList() : nullptr;
}

}  // namespace

void KeyTray::Reflect(Engine::FieldList& f) {
    f.Field("m_trayAnim", &KeyTray::m_trayAnim)
        .Field("m_uiKey", &KeyTray::m_uiKey)
        .Field("m_keyAnims", &KeyTray::m_keyAnims)
        .Field("m_movementCurve", &KeyTray::m_movementCurve)
        .Field("m_duration", &KeyTray::m_duration);
}

void KeyTray::Awake() {
    GameplayEvents::KeySliced.Add(this, &KeyTray::GameplayEvents_KeySliced);
    m_subscribed = true;
}

void KeyTray::OnDestroy() {
    // The flag ensures that a handler is removed only if Awake added it, and a repeated call does
    // nothing.
    if (m_subscribed) GameplayEvents::KeySliced.Remove(this, &KeyTray::GameplayEvents_KeySliced);
    m_subscribed = false;
}

void KeyTray::GameplayEvents_KeySliced(glm::vec3 position) {
    if (auto* sounds = SoundList())
        Tarnel::PlaySFX(sounds->KeySliced, 0, true, false, nullptr, KEY_SLICED_CHANNEL, 1.f);
    PrizeKeyManager::IRules* rules = PrizeKeyManager::Rules();
    // The new key is already counted: this is the index of the slot that receives it.
    int slot = (rules ? rules->GetKeyCount() : 0) - 1;
    const int slots = static_cast<int>(m_keyAnims.size());
    m_slotStates.assign(m_keyAnims.size(), {});
    // With three slots and two keys held, slot is 1: slot 0 shows unlocked, slots 1 and 2 locked,
    // and slot 1 receives the key. With five keys slot is 4, so all three show unlocked and the
    // clamp below picks slot 2. Without rules slot is -1: all show locked and slot 0 receives.
    for (int i = 0; i < slots; ++i) {
        m_slotStates[i] = i < slot ? ANIM_PRIZECHEST_KEYUNLOCKED : ANIM_PRIZECHEST_KEYLOCKED;
        if (TNCore::UI::UIAnimator* anim = m_keyAnims[i].Get())
            anim->PlayAnimation(m_slotStates[i]);
    }
    // Must come before the clamp, whose upper bound would be -1 with no slots, below its lower
    // bound.
    if (slots == 0) return;
    slot = std::clamp(slot, 0, slots - 1);
    m_receivingSlot = slot;
    m_currentKeyAnim = m_keyAnims[slot];
    m_targetTrans = m_currentKeyAnim.Get() ? m_currentKeyAnim.Get()->transform() : nullptr;
    // The callbacks hold a Ref instead of this, because the tray may be destroyed before the
    // animation calls back; Get then answers null.
    Engine::Ref<KeyTray> self(this);
    if (TNCore::UI::UIAnimator* tray = m_trayAnim.Get())
        tray->PlayAnimation(ANIM_KEYTRAYDOWN, [self] {
            if (KeyTray* t = self.Get())
                if (TNCore::UI::UIAnimator* anim = t->m_trayAnim.Get())
                    anim->PlayAnimation(ANIM_KEYTRAYIDLE);
        });
    GameManager* game = GameManager::Instance();
    Engine::Canvas* canvas = game ? game->GetMainCanvas() : nullptr;
    const Engine::GameObject* icon = m_uiKey.Get();
    if (!icon || !canvas) return;
    // An icon still in flight from an earlier key is replaced, so m_key refers to one icon at a
    // time.
    if (Engine::GameObject* old = m_key.Get()) Engine::Object::Destroy(old);
    Engine::GameObject* key = Engine::Instantiate(icon, canvas->transform());
    key->SetActive(true);
    glm::vec3 at = CanvasPositioningExtensions::WorldToCanvasPosition(canvas, position);
    at.z = 0.f;
    key->transform()->SetLocalPosition(at);
    if (auto* anim = key->GetComponent<TNCore::UI::UIAnimator>())
        anim->PlayAnimation(ANIM_PRIZECHEST_KEYSLICED);
    m_key = key;
    // MoveKey reads m_key for its starting point, so the assignment above has to come first.
    StartRoutine(MoveKey(this));
}

Engine::Routine KeyTray::MoveKey(KeyTray* self) {
    Engine::GameObject* key = self->m_key.Get();
    if (!key) co_return;
    const glm::vec3 origin = key->transform()->position();
    float elapsed = 0.f;
    while (elapsed <= self->m_duration) {
        elapsed += Engine::Time::DeltaTime();
        // Both references are read again on each pass, since either object may be destroyed while
        // the routine waits for a frame. The target's position is also read anew, so the icon
        // follows a slot that moves with the tray.
        Engine::GameObject* flying = self->m_key.Get();
        Engine::Transform* target = self->m_targetTrans.Get();
        if (!flying || !target) co_return;
        // With a duration of 0.6, an elapsed time of 0.3 gives 0.5. A zero duration goes straight
        // to 1 and avoids the division.
        const float t =
            self->m_duration > 0.f ? std::clamp(elapsed / self->m_duration, 0.f, 1.f) : 1.f;
        const float eased =
            self->m_movementCurve.keys().empty() ? t : self->m_movementCurve.Evaluate(t);
        flying->transform()->SetPosition(glm::mix(origin, target->position(), eased));
        co_await Engine::WaitFrame{};
    }
    // The curve need not end at exactly 1, so the icon is put on the slot before the award begins.
    if (Engine::GameObject* flying = self->m_key.Get())
        if (Engine::Transform* target = self->m_targetTrans.Get())
            flying->transform()->SetPosition(target->position());
    self->OnKeyMoved();
}

void KeyTray::OnKeyMoved() {
    if (Engine::GameObject* key = m_key.Get()) Engine::Object::Destroy(key);
    // FlyingKey answers null from here on, whenever the destruction itself takes effect.
    m_key = nullptr;
    Engine::Ref<KeyTray> self(this);
    if (TNCore::UI::UIAnimator* slot = m_currentKeyAnim.Get())
        slot->PlayAnimation(ANIM_PRIZECHEST_KEYAWARDED, [self] {
            if (KeyTray* t = self.Get()) t->KeyRewarded();
        });
    if (auto* sounds = SoundList())
        Tarnel::PlaySFX(sounds->KeyPluggedIn, 0, true, false, nullptr, KEY_PLUGGED_CHANNEL, 1.f);
}

void KeyTray::KeyRewarded() {
    if (TNCore::UI::UIAnimator* tray = m_trayAnim.Get()) tray->PlayAnimation(ANIM_KEYTRAYUP);
}
