#pragma once
// Scene component that hands the ratings manager the rate-us prompt's template.

#include "core/Services/IRatingsManager.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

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
