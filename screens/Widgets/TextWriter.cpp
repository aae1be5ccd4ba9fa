/*
 * Runs one typing coroutine at a time: SetText stops the last one, empties the element and starts
 * TypeText, which appends a letter or a tagged stretch per step and waits m_letterPause after
 * each. FinishMessage cuts this short and shows the kept m_message.
 */
#include "screens/Widgets/TextWriter.h"

#include "core/Audio/AudioManager.h"
#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "engine/scene/GameObject.h"

namespace TNGameplay {

void TextWriter::Reflect(Engine::FieldList& f) {
    f.Field("m_letterPause", &TextWriter::m_letterPause);
    f.Field("m_textComp", &TextWriter::m_textComp);
}

void TextWriter::Awake() {
    if (!m_textComp.Get()) m_textComp = gameObject()->GetComponent<Engine::Text>();
}

void TextWriter::StopTyping() {
    StopRoutine(m_typing);
    m_typing = {};
}

void TextWriter::SetText(const std::string& message, std::function<void()> onFinished) {
    StopTyping();
    ClearMessage();
    m_message = message;
    m_typing = StartRoutine(TypeText(this, std::move(onFinished)));
}

void TextWriter::FinishMessage() {
    StopTyping();
    if (Engine::Text* text = m_textComp.Get()) text->SetText(m_message);
}

void TextWriter::ClearMessage() {
    if (Engine::Text* text = m_textComp.Get()) text->SetText("");
}

Engine::Routine TextWriter::TypeText(TextWriter* self, std::function<void()> onFinished) {
    // A copy, since m_message is public and may change while this coroutine is suspended.
    const std::string message = self->m_message;
    std::size_t i = 0;
    std::size_t chunkEnd = 0;  // after an opening one-letter tag: the last index typed at once
    while (i < message.size()) {
        Engine::Text* text = self->m_textComp.Get();
        // Each step appends to what the element already holds, which is why SetText clears it
        // before starting.
        std::string shown = text ? text->text() : std::string();
        std::size_t next = i + 1;
        if (chunkEnd > i) {
            shown.append(message, i, chunkEnd - i + 1);
            next = chunkEnd + 1;
            chunkEnd = 0;
        } else {
            shown += message[i];
            if (message[i] == '<' && text && text->supportRichText() && i + 2 < message.size() &&
                message[i + 2] == '>') {
                const char tag = message[i + 1];
                // Finds the first closing tag of the same letter. With the opening bracket at 1
                // and the closing tag starting at 6, chunkEnd is 9, so the next step appends 2 to
                // 9 and typing resumes at 10. Without a closing tag chunkEnd stays 0.
                for (std::size_t j = i + 2; j + 3 < message.size(); ++j) {
                    if (message[j] == '<' && message[j + 1] == '/' && message[j + 2] == tag) {
                        chunkEnd = j + 3;
                        break;
                    }
                }
            }
        }
        if (text) text->SetText(shown);

        // The flag carries over between messages: an odd number of steps flips which steps of the
        // next message are voiced.
        if (self->m_sound) {
            auto* audio = TNCore::Revovavo::Instance().Audio();
            TNAudio::AudioSoundList* sounds = audio ? audio->AudioSoundList() : nullptr;
            if (sounds)
                audio->PlaySFX(sounds->Talk, 0, true, false, nullptr,
                               TNAudio::AudioManager::CHANNEL_SFX, 1.f);
            self->m_sound = false;
        } else {
            self->m_sound = true;
        }
        i = next;
        co_await Engine::WaitSeconds{self->m_letterPause};
    }
    // Runs one pause after the last step, or without a pause for an empty message.
    if (onFinished) onFinished();
}

ENGINE_REGISTER_COMPONENT(TextWriter, "TNGameplay.TextWriter");

}  // namespace TNGameplay
