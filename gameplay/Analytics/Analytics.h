#pragma once
// The main scene's analytics component: sets the target frame rate to 60 and starts the social
// network's SDK when it is created, the game-analytics SDK when it starts (both tolerate the
// second start the analytics providers give them), and activates the social app again when the
// application resumes. An SDK whose key the build lacks is left alone.

#include "engine/scene/Component.h"

namespace TNGameplay {

class Analytics : public Engine::Behaviour {
public:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace TNGameplay
