#pragma once
// The assert dialog: freezes the game (time scale 0) while it shows one assert entry, and gives
// back the earlier time scale when "IGNORE" or "CLOSE" is chosen.

#include <functional>
#include <string>

#include "core/Debugging/AssertManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace TNCore::Debugging {

class AssertDialog : public Engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "Assert";
    static constexpr const char* TITLE = "ASSERT";
    static constexpr const char* IGNORE_TEXT = "IGNORE";
    static constexpr const char* CLOSE_TEXT = "CLOSE";
    /// The box covers this share of the screen, centred.
    static constexpr float WIDTH_FRACTION = 0.9f;
    static constexpr float HEIGHT_FRACTION = 0.85f;
    static constexpr int TITLE_FONT_SIZE = 70;
    static constexpr int LABEL_FONT_SIZE = 40;
    static constexpr int BUTTON_FONT_SIZE = 60;

    /// Shows the entry: remembers the current time scale and sets it to 0.
    void Initialise(const AssertManager::ErrorContainer& entry, std::function<void()> onClosed,
                    std::function<void(const std::string&)> onIgnore);

    /// The "IGNORE" button: restores the time scale, then reports the entry's key.
    void PressIgnore();
    /// The "CLOSE" button: restores the time scale, then reports the close.
    void PressClose();

    const AssertManager::ErrorContainer& Entry() const { return m_errorContainer; }
    /// The shown message text and the two buttons (made at the first show).
    Engine::Text* MessageText() const { return m_messageText.Get(); }
    Engine::Button* IgnoreButton() const { return m_ignoreButton.Get(); }
    Engine::Button* CloseButton() const { return m_closeButton.Get(); }

private:
    /// The dialog's interface: a root canvas above everything with a grey box centred on the
    /// screen, the title, the message and the two buttons.
    void BuildInterface();

    Engine::Ref<Engine::Text> m_messageText;
    Engine::Ref<Engine::Button> m_ignoreButton;
    Engine::Ref<Engine::Button> m_closeButton;
    AssertManager::ErrorContainer m_errorContainer;
    float m_previousTimeScale = 1.f;
    bool m_showing = false;
    std::function<void()> m_closedCallback;
    std::function<void(const std::string&)> m_ignoreCallback;
};

}  // namespace TNCore::Debugging
