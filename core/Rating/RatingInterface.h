#pragma once
// Scene component that hands the ratings manager the rate-us prompt's template.

#include "core/Services/IRatingsManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"

namespace TNRating::Interface {

class RatingInterface : public Engine::Behaviour, public IRatingsManager::IDelegate {
public:
    static void Reflect(Engine::FieldList& f);
    const Engine::GameObject* GetRatingTemplateObject() const override {
        return m_templateRatingPopUp.Get();
    }

    Engine::Ref<Engine::GameObject> m_templateRatingPopUp;
};

}  // namespace TNRating::Interface
