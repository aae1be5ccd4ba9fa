#pragma once
// Base component of most of the framework's and the game's components. Its destruction hook is
// the one place where per-component clean-up of outstanding requests happens, so subclasses that
// override OnDestroy call the base.

#include "engine/Component.h"

namespace TNCore::Utils {

class BaseBehaviour : public Engine::Behaviour {
public:
    void OnDestroy() override {}
};

}  // namespace TNCore::Utils
