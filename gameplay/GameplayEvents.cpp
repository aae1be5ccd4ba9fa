/*
 * Gives the hub's static events their single definitions, so senders and listeners across the
 * program share the same listener lists.
 */
#include "gameplay/GameplayEvents.h"

GameplayEvents::BasicDelegate GameplayEvents::BulletDestroyedEvent;
GameplayEvents::BasicDelegate GameplayEvents::RecolourEvent;
GameplayEvents::BasicDelegate GameplayEvents::OutOfShotsEvent;
GameplayEvents::BasicDelegate GameplayEvents::UpdateProgressBarEvent;
GameplayEvents::BasicDelegate GameplayEvents::LevelLoadedEvent;
GameplayEvents::BasicDelegate GameplayEvents::SphereTriggeredEvent;
GameplayEvents::Vector3Delegate GameplayEvents::KeySliced;
GameplayEvents::BasicDelegate GameplayEvents::RetryPressed;
GameplayEvents::BasicDelegate GameplayEvents::BeforeSceneCleaned;
GameplayEvents::BasicDelegate GameplayEvents::LevelComplete;
GameplayEvents::BasicDelegate GameplayEvents::GameOver;
GameplayEvents::BasicDelegate GameplayEvents::RestartedGame;
GameplayEvents::BasicDelegate GameplayEvents::GameStarted;

void GameplayEvents::ClearAll() {
    // The array holds pointers so that the events themselves are cleared, not copies. KeySliced
    // carries a position and so has another type, which is why it is cleared separately below. An
    // event added to the hub must be added here too, or its listeners outlive the clear.
    for (BasicDelegate* e :
         {&BulletDestroyedEvent, &RecolourEvent, &OutOfShotsEvent, &UpdateProgressBarEvent,
          &LevelLoadedEvent, &SphereTriggeredEvent, &RetryPressed, &BeforeSceneCleaned,
          &LevelComplete, &GameOver, &RestartedGame, &GameStarted})
        e->Clear();
    KeySliced.Clear();
}
