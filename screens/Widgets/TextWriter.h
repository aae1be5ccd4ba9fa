#pragma once
// Types a message into a text element letter by letter, voicing every second letter with the
// talk sound. With rich text on, a one-letter tag pair (<b>..</b>) appears at once so the markup
// never shows half-typed.

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Text.h"

namespace TNGameplay {

class TextWriter : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Awake() override;

    /// Stops any typing, clears the text and types `message`; `onFinished` runs once it is all
    /// typed.
    void SetText(const std::string& message, std::function<void()> onFinished);
    /// Stops typing and shows the whole message; the stopped typing's callback does not run.
    void FinishMessage();
    void ClearMessage();

    /// Editor-set: seconds of scaled time after each typed step.
    float m_letterPause = 0.015f;
    /// Editor-set; the object's own text element when not set.
    Engine::Ref<Engine::Text> m_textComp;
    std::string m_message;
    bool m_sound = false;

private:
    static Engine::Routine TypeText(TextWriter* self, std::function<void()> onFinished);
    void StopTyping();

    Engine::RoutineHandle m_typing;
};

}  // namespace TNGameplay
