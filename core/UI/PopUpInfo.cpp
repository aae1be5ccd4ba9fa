/*
 * Exposes the body text element to the template and replaces its text only when given a non-empty
 * string.
 */
#include "core/UI/PopUpInfo.h"

namespace TNCore::UI {

void PopUpInfo::Reflect(Engine::FieldList& f) {
    f.Field("m_bodyText", &PopUpInfo::m_bodyText);
}

void PopUpInfo::Init(const std::string& bodyText) {
    if (bodyText.empty()) return;
    if (Engine::Text* body = m_bodyText.Get()) body->SetText(bodyText);
}

ENGINE_REGISTER_COMPONENT(PopUpInfo, "TNCore.UI.PopUpInfo");

}  // namespace TNCore::UI
