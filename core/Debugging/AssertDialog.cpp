/*
 * Builds the dialog's widgets in code at the first show and reuses them afterwards. Initialise
 * stores the entry and the two callbacks, remembers the time scale and freezes the game. A button
 * press ends the showing state, restores the scale and only then calls out, because the callback
 * may call Initialise for the next entry before the press returns. Deactivating the object is left
 * to the callbacks.
 */
#include "core/Debugging/AssertDialog.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace TNCore::Debugging {

namespace {

Engine::GameObject* Element(const char* name, Engine::Transform* parent, glm::vec2 anchorMin,
                            glm::vec2 anchorMax) {
    return Engine::RectTransform::CreateStretched(name, parent, anchorMin, anchorMax);
}

Engine::Text* Label(const char* name, Engine::Transform* parent, glm::vec2 anchorMin,
                    glm::vec2 anchorMax, const std::string& text, int fontSize) {
    auto* label = Element(name, parent, anchorMin, anchorMax)->AddComponent<Engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(Engine::Color(1.f, 1.f, 1.f, 1.f));
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    // Message text can hold anything, so whatever looks like markup is shown as written.
    label->SetSupportRichText(false);
    // On a button the label covers the whole face, so it must let presses through.
    label->SetRaycastTarget(false);
    return label;
}

Engine::Button* ButtonWithLabel(const char* name, Engine::Transform* parent, glm::vec2 anchorMin,
                                glm::vec2 anchorMax, const char* text, int fontSize) {
    Engine::GameObject* object = Element(name, parent, anchorMin, anchorMax);
    auto* face = object->AddComponent<Engine::Image>();
    face->SetColor(Engine::Color(0.3f, 0.3f, 0.3f, 1.f));
    auto* button = object->AddComponent<Engine::Button>();
    button->m_targetGraphic = face;
    Label("Label", object->transform(), glm::vec2(0.f), glm::vec2(1.f), text, fontSize);
    return button;
}

}  // namespace

void AssertDialog::BuildInterface() {
    auto* canvas = gameObject()->AddComponent<Engine::Canvas>();
    // Above every game canvas: an assert must be seen whatever is open.
    canvas->SetSortingOrder(32767);
    // Each side gets half of the uncovered share: a width of 0.9 leaves 0.05, so the box spans
    // 0.05 to 0.95; a height of 0.85 gives 0.075 to 0.925.
    const float marginX = (1.f - WIDTH_FRACTION) * 0.5f;
    const float marginY = (1.f - HEIGHT_FRACTION) * 0.5f;
    Engine::GameObject* box = Element("Box", transform(), glm::vec2(marginX, marginY),
                                      glm::vec2(1.f - marginX, 1.f - marginY));
    box->AddComponent<Engine::Image>()->SetColor(Engine::Color(0.5f, 0.5f, 0.5f, 0.95f));
    Label("Title", box->transform(), glm::vec2(0.f, 0.85f), glm::vec2(1.f, 1.f), TITLE,
          TITLE_FONT_SIZE);
    m_messageText = Label("Message", box->transform(), glm::vec2(0.05f, 0.2f),
                          glm::vec2(0.95f, 0.85f), "", LABEL_FONT_SIZE);
    m_ignoreButton = ButtonWithLabel("Ignore", box->transform(), glm::vec2(0.05f, 0.03f),
                                     glm::vec2(0.475f, 0.17f), IGNORE_TEXT, BUTTON_FONT_SIZE);
    m_closeButton = ButtonWithLabel("Close", box->transform(), glm::vec2(0.525f, 0.03f),
                                    glm::vec2(0.95f, 0.17f), CLOSE_TEXT, BUTTON_FONT_SIZE);
    // Added here because Initialise runs for each entry and would add the handlers again.
    m_ignoreButton->onClick.Add(this, &AssertDialog::PressIgnore);
    m_closeButton->onClick.Add(this, &AssertDialog::PressClose);
}

void AssertDialog::Initialise(const AssertManager::ErrorContainer& entry,
                              std::function<void()> onClosed,
                              std::function<void(const std::string&)> onIgnore) {
    if (!m_messageText) BuildInterface();
    m_errorContainer = entry;
    if (auto* text = m_messageText.Get()) text->SetText(entry.message);
    m_closedCallback = std::move(onClosed);
    m_ignoreCallback = std::move(onIgnore);
    // Only the first show of a run of entries remembers the game's scale; a dialog that was
    // re-initialised while frozen must not remember 0.
    if (!m_showing) m_previousTimeScale = Engine::Time::TimeScale();
    m_showing = true;
    Engine::Time::SetTimeScale(0.f);
}

void AssertDialog::PressIgnore() {
    if (!m_showing) return;
    // Cleared before the callback, which may show the next entry: clearing it afterwards would
    // undo the true set by that Initialise and leave the new entry's buttons dead.
    m_showing = false;
    // Also before the callback, as the next Initialise reads the scale again: a game at 0.5 is
    // remembered as 0.5, not as the frozen 0.
    Engine::Time::SetTimeScale(m_previousTimeScale);
    // Calls a copy, since the callback can lead to Initialise, which replaces m_ignoreCallback
    // while it would still be running.
    if (auto callback = m_ignoreCallback) callback(m_errorContainer.encrypt);
}

// Same order as PressIgnore, but no key is reported, so the same message can show again later.
void AssertDialog::PressClose() {
    if (!m_showing) return;
    m_showing = false;
    Engine::Time::SetTimeScale(m_previousTimeScale);
    if (auto callback = m_closedCallback) callback();
}

ENGINE_REGISTER_COMPONENT(AssertDialog, "TNCore.Debugging.AssertDialog");

}  // namespace TNCore::Debugging
