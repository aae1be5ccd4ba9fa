#include "screens/Widgets/UITextLookup.h"

#include "core/Locator/LocalisationAccess.h"
#include "core/Revovavo.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Text.h"

namespace TNGameplay {

namespace {

// What buttons call ("m_onClickCalls").
const bool s_operationsRegistered = [] {
    Engine::AnimationEvents::Register<UITextLookup>(
        "SetText",
        [](UITextLookup& l, const Engine::AnimationEvent& e) { l.SetText(e.stringParameter); });
    return true;
}();

}  // namespace

void UITextLookup::Reflect(Engine::FieldList& f) {
    f.Field("m_stringKey", &UITextLookup::m_stringKey);
}

void UITextLookup::Awake() {
    m_textObject = gameObject()->GetComponent<Engine::Text>();
    Lookup();
}

void UITextLookup::SetText(const std::string& key) {
    m_stringKey = key;
    Lookup();
}

void UITextLookup::Lookup() {
    Engine::Text* text = m_textObject.Get();
    if (!text || m_stringKey == m_prevStringKey) return;
    auto* localisation = TNCore::Revovavo::Instance().Localisation();
    // Without the localisation service there is no text to show; the key is not remembered, so
    // the next request tries again.
    if (!localisation) return;
    const std::string localised = localisation->GetLocalisedString(m_stringKey);
    text->SetText(localised);
    if (m_delegate) m_delegate->OnTextLocalised();
    m_prevStringKey = m_stringKey;
}

ENGINE_REGISTER_COMPONENT(UITextLookup, "UITextLookup");

}  // namespace TNGameplay
