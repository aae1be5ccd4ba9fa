#pragma once
// The scene object that carries the ads manager's references (the start-up sequence hands it to
// AdsManager::Initialise): the template of the reward-ad blocker pop-up, which covers the game
// while a rewarded video is retried. None configured means no blocker: a failed video then
// fails at once.

#include "core/Services/IAdsManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
}

class AdsInterface : public Engine::Behaviour, public TNAds::IAdsManager::IDelegate {
public:
    static void Reflect(Engine::FieldList& fields);

    Engine::GameObject* GetRewardAdBlocker() override { return m_rewardAdBlocker.Get(); }

    // Editor-set.
    Engine::Ref<Engine::GameObject> m_rewardAdBlocker;
};
