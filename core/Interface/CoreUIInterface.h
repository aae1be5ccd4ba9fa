#pragma once
// Scene object that carries the core UI's references: the pop-up templates and the root canvas.
// The start-up sequence hands it to the core UI and to the connection gate.

#include "core/Services/ICoreUI.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Canvas.h"

namespace TNCore::Interface {

class CoreUIInterface : public Engine::Behaviour, public UI::ICoreUI::IDelegate {
public:
    static void Reflect(Engine::FieldList& f);

    Engine::GameObject* GetInfoPopUp() override { return m_infoPopUp.Get(); }
    Engine::Canvas* GetCanvas() override { return m_canvas.Get(); }
    Engine::GameObject* GetForceConnectionPopUp() override { return m_forceConnectionPopUp.Get(); }
    Engine::GameObject* GetDebugMenu() { return m_debugMenu.Get(); }

    // Editor-set fields.
    Engine::Ref<Engine::GameObject> m_debugMenu;
    Engine::Ref<Engine::GameObject> m_infoPopUp;
    Engine::Ref<Engine::GameObject> m_forceConnectionPopUp;
    Engine::Ref<Engine::Canvas> m_canvas;
};

}  // namespace TNCore::Interface
