#pragma once
// The market's editor-set references on a scene object of the first scene: the special-offer
// pop-up template.

#include "core/Services/IMarketManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
}

namespace TNMarket {

class MarketInterface : public Engine::Behaviour, public IMarketManager::IDelegate {
public:
    static void Reflect(Engine::FieldList& fields);
    const Engine::GameObject* GetSpecialOfferTemplate() const override {
        return m_specialOfferTemplate.Get();
    }

    Engine::Ref<Engine::GameObject> m_specialOfferTemplate;
};

}  // namespace TNMarket
