/*
 * Ties two named animation events to the overlay's steps: one has the game manager clean the
 * scenario, the other swaps the screen. Their order comes from the animation alone, since neither
 * step checks that the other has run.
 */
#include "screens/Screens/ScreenTransition.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/scene/Reflection.h"
#include "gameplay/Game/GameManager.h"
#include "screens/ScreenStack/GameScreenManager.h"

ENGINE_REGISTER_COMPONENT(ScreenTransition, "ScreenTransition");

namespace {
// The bool exists only so that its initialiser registers the handlers during static
// initialisation.
const bool s_operationsRegistered = [] {
    using E = const Engine::AnimationEvent&;
    Engine::AnimationEvents::Register<ScreenTransition>(
        "ResetScene", [](ScreenTransition& t, E) { t.ResetScene(); });
    Engine::AnimationEvents::Register<ScreenTransition>(
        "ReplaceScreen", [](ScreenTransition& t, E) { t.ReplaceScreen(); });
    return true;
}();
}  // namespace

void ScreenTransition::ResetScene() {
    if (GameManager* game = GameManager::Instance()) game->CleanScenario(-1);
}

void ScreenTransition::ReplaceScreen() {
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::START_SCREEN, false);
}
