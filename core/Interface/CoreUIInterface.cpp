/*
 * Makes the scene object's references known to reflection and registers a named animation event
 * that opens the information pop-up through the core service.
 */
#include "core/Interface/CoreUIInterface.h"

#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"
#include "engine/animation/AnimationEvents.h"

namespace TNCore::Interface {

namespace {
// Lets scene buttons open the information pop-up (the call's text, when given, replaces its body).
const bool s_operationsRegistered = [] {
    Engine::AnimationEvents::Register<CoreUIInterface>(
        "ShowInfoPopUp", [](CoreUIInterface&, const Engine::AnimationEvent& e) {
            // Looked up at each call, because registration runs during static initialisation;
            // without a core the event does nothing.
            if (auto* core = Revovavo::Instance().Core())
                core->ShowPopUpInfo(nullptr, e.stringParameter);
        });
    // The value itself carries no meaning: initialising the constant is what makes the
    // registration run.
    return true;
}();
}  // namespace

void CoreUIInterface::Reflect(Engine::FieldList& f) {
    f.Field("m_debugMenu", &CoreUIInterface::m_debugMenu)
        .Field("m_infoPopUp", &CoreUIInterface::m_infoPopUp)
        .Field("m_forceConnectionPopUp", &CoreUIInterface::m_forceConnectionPopUp)
        .Field("m_canvas", &CoreUIInterface::m_canvas);
}

ENGINE_REGISTER_COMPONENT(CoreUIInterface, "TNCore.Interface.CoreUIInterface");

}  // namespace TNCore::Interface
