/*
 * Links the start screen's button to the multi-shot manager. A click arrives by name through the
 * animation event table, goes on to the manager, and comes back as a callback that hides the
 * button.
 */
#include "gameplay/MultiShot/MultiShotButton.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/scene/GameObject.h"
#include "gameplay/MultiShot/MultiShotManager.h"

ENGINE_REGISTER_COMPONENT(MultiShotButton, "MultiShotButton");

namespace {

// The start screen's template binds the button's click to this name.
const bool s_clickRegistered = [] {
    // Runs during static initialisation; the returned value only gives the constant something to
    // hold.
    Engine::AnimationEvents::Register<MultiShotButton>(
        "OnMultiShotButtonPressed", [](MultiShotButton& button, const Engine::AnimationEvent&) {
            button.OnMultiShotButtonPressed();
        });
    return true;
}();

}  // namespace

void MultiShotButton::Reflect(Engine::FieldList& f) {
    f.Field("m_ftueParent", &MultiShotButton::m_ftueParent)
        .Field("m_rewardVideoAdIcon", &MultiShotButton::m_rewardVideoAdIcon);
}

void MultiShotButton::Config(bool isFree) {
    if (Engine::GameObject* icon = m_rewardVideoAdIcon.Get()) icon->SetActive(!isFree);
}

void MultiShotButton::ShowMultiShotFTUE(bool isShown) {
    if (Engine::GameObject* hint = m_ftueParent.Get()) hint->SetActive(isShown);
}

void MultiShotButton::OnMultiShotButtonPressed() {
    MultiShotManager* manager = MultiShotManager::Instance();
    // Without a manager the press does nothing and the button stays visible.
    if (!manager) return;
    // The callback may run much later, after a video, so it holds a Ref and tests it instead of
    // capturing the raw pointer.
    manager->OnMultiShotClicked([self = Engine::Ref<MultiShotButton>(this)]() {
        if (MultiShotButton* button = self.Get()) button->gameObject()->SetActive(false);
    });
}
