#include "core/Interface/CoreUIInterface.h"

namespace TNCore::Interface {

void CoreUIInterface::Reflect(Engine::FieldList& f) {
    f.Field("m_debugMenu", &CoreUIInterface::m_debugMenu)
        .Field("m_infoPopUp", &CoreUIInterface::m_infoPopUp)
        .Field("m_forceConnectionPopUp", &CoreUIInterface::m_forceConnectionPopUp)
        .Field("m_canvas", &CoreUIInterface::m_canvas);
}

ENGINE_REGISTER_COMPONENT(CoreUIInterface, "TNCore.Interface.CoreUIInterface");

}  // namespace TNCore::Interface
