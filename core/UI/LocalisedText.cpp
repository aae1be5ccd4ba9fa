/*
 * Fills a text component with the localised string for its key on Awake, and again on each
 * Refresh.
 */
#include "core/UI/LocalisedText.h"

#include "core/Locator/LocalisationAccess.h"
#include "core/Revovavo.h"

namespace TNCore::UI {

void LocalisedText::Reflect(Engine::FieldList& f) {
    f.Field("m_key", &LocalisedText::m_key).Field("m_text", &LocalisedText::m_text);
}

void LocalisedText::Awake() {
    // An assigned m_text wins over the lookup.
    if (!m_text) m_text = GetComponent<Engine::Text>();
    Refresh();
}

void LocalisedText::Refresh() {
    Engine::Text* text = m_text.Get();
    auto* localisation = Revovavo::Instance().Localisation();
    // If anything is missing, the text already displayed stays.
    if (!text || !localisation || m_key.empty()) return;
    text->SetText(localisation->GetLocalisedString(m_key));
}

ENGINE_REGISTER_COMPONENT(LocalisedText, "TNCore.UI.LocalisedText");

}  // namespace TNCore::UI
