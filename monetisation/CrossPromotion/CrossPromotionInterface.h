/*
 * Supplies the templates from references filled through reflection; each getter reads its
 * reference when asked, so the display works with the current value.
 */
#pragma once
// Scene component that hands the cross-promotion display its three templates; the location
// names keep their defaults.

#include "core/Services/ICrossPromotionDisplay.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
}

namespace TNCrossPromotion {

// The display keeps its delegate as a plain pointer, so this component has to live as long as the
// display may use it.
class CrossPromotionInterface : public Engine::Behaviour, public ICrossPromotionDisplay::IDelegate {
public:
    static void Reflect(Engine::FieldList& f);
    Engine::GameObject* GetCrossPromotionAmbientTemplate() override {
        return m_ambientTemplate.Get();
    }
    Engine::GameObject* GetCrossPromotionInterstitialTemplate() override {
        return m_interstitialTemplate.Get();
    }
    Engine::GameObject* GetCrossPromotionBannerTemplate() override {
        return m_bannerTemplate.Get();
    }

    // An unset template reads as null, and the display then opens nothing of that kind.
    Engine::Ref<Engine::GameObject> m_ambientTemplate;
    Engine::Ref<Engine::GameObject> m_interstitialTemplate;
    Engine::Ref<Engine::GameObject> m_bannerTemplate;
};

}  // namespace TNCrossPromotion
