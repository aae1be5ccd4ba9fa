#pragma once
// Scene component of the start-up scene that hands the consent manager its consent data (the
// resource path of the data asset, "Configs/GDPRData") and the consent pop-up's template.

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "monetisation/Consent/GDPRData.h"
#include "monetisation/Consent/GDPRManager.h"

namespace TNGDPR {

class GDPRInterface : public Engine::Behaviour, public GDPRManager::IDelegate {
public:
    static void Reflect(Engine::FieldList& f);

    /// The data asset, loaded once; none when no path is set or the asset is unusable.
    std::shared_ptr<const GDPRData> GetGDPRData() override;
    const Engine::GameObject* GetGDPRPopUpTemplate() override { return m_templateGDPR.Get(); }

    /// Resource path of the consent data; empty for none.
    std::string m_gdprData;
    Engine::Ref<Engine::GameObject> m_templateGDPR;

private:
    std::shared_ptr<const GDPRData> m_loaded;
    std::string m_loadedPath;
    bool m_tried = false;
};

}  // namespace TNGDPR
