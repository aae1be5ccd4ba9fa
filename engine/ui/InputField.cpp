/*
 * Keeps an editable line of text, filtered by content type and length, and mirrors it into a text
 * component and a placeholder. While focused, Update feeds the frame's typed characters and keys
 * to AppendText, Backspace and DeactivateInputField. Edits decode m_text to code points, change
 * it, encode it back, call Refresh and only then notify listeners, so the display is current when
 * they run. Editing happens at the end of the text only.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/ui/Font.h"

namespace Engine {

void InputField::Reflect(FieldList& f) {
    Selectable::Reflect(f);
    f.Field("m_text", &InputField::m_text)
        .Field("m_contentType", &InputField::m_contentType)
        .Field("m_characterLimit", &InputField::m_characterLimit)
        .Field("m_textComponent", &InputField::m_textComponent)
        .Field("m_placeholder", &InputField::m_placeholder);
}
ENGINE_REGISTER_COMPONENT(InputField, "InputField");

namespace {
// The reverse of DecodeUtf8: the lead byte carries the length marker and each further byte six
// bits, so U+00E9 becomes C3 A9.
std::string EncodeUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}
bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
// Beyond ASCII this is a broad range rather than a character table: 0xC0 to 0x1FFF, less the
// multiplication and division signs.
bool IsLetter(char32_t c) {
    return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000);
}
}  // namespace

// `text` is the content before `c` is added and `pos` is where it would go. Both callers append,
// so `pos` equals the text's length.
bool InputField::Accepts(ContentType type, const std::u32string& text, std::size_t pos,
                         char32_t c) {
    if (c < 0x20 || c == 0x7F) return false;  // control characters never enter the text
    switch (type) {
        case ContentType::Standard:
        case ContentType::Autocorrected:
        case ContentType::Password:
            return true;
        case ContentType::IntegerNumber:
            // A minus is taken only as the first character: "-5" passes, while "5-" keeps just the
            // 5.
            return IsDigit(c) || (c == U'-' && pos == 0 && text.find(U'-') == std::u32string::npos);
        case ContentType::DecimalNumber:
            if (IsDigit(c)) return true;
            if (c == U'-') return pos == 0 && text.find(U'-') == std::u32string::npos;
            // One point at most, so "1.2.3" comes out as "1.23".
            return c == U'.' && text.find(U'.') == std::u32string::npos;
        case ContentType::Pin:
            return IsDigit(c);
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c);
        case ContentType::Name:
            return IsLetter(c) || c == U' ' || c == U'\'' || c == U'-';
        case ContentType::EmailAddress: {
            static const std::u32string EXTRA = U"!#$%&'*+-/=?^_`{|}~.";
            if (c == U'@') return text.find(U'@') == std::u32string::npos;
            return IsDigit(c) || IsAsciiLetter(c) || EXTRA.find(c) != std::u32string::npos;
        }
    }
    return false;
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    std::u32string accepted;
    for (char32_t c : DecodeUtf8(value)) {
        // The limit counts accepted code points, not bytes, and 0 or less means no limit. Refused
        // characters use none of it: "1a2b34" in an integer field limited to 3 becomes "123".
        if (m_characterLimit > 0 && static_cast<int>(accepted.size()) >= m_characterLimit) break;
        if (Accepts(m_contentType, accepted, accepted.size(), c)) accepted.push_back(c);
    }
    m_text = EncodeUtf8(accepted);
    Refresh();
}

void InputField::SetText(const std::string& value) {
    const std::string before = m_text;
    SetTextWithoutNotify(value);
    // Compares the filtered result, so a value whose new characters are all refused raises no
    // event.
    if (m_text != before) onValueChanged.Invoke(m_text);
}

// Needs focus and an interactable field, unlike SetText. However many characters arrive, listeners
// hear once, and not at all when none was accepted.
void InputField::AppendText(const std::string& typed) {
    if (!m_focused || !IsInteractable()) return;
    std::u32string current = DecodeUtf8(m_text);
    bool changed = false;
    for (char32_t c : DecodeUtf8(typed)) {
        if (m_characterLimit > 0 && static_cast<int>(current.size()) >= m_characterLimit) break;
        if (!Accepts(m_contentType, current, current.size(), c)) continue;
        current.push_back(c);
        changed = true;
    }
    if (!changed) return;
    m_text = EncodeUtf8(current);
    Refresh();
    onValueChanged.Invoke(m_text);
}

void InputField::Backspace() {
    if (!m_focused || !IsInteractable() || m_text.empty()) return;
    std::u32string current = DecodeUtf8(m_text);
    // Removes a whole code point; dropping a byte from m_text could leave half a character.
    current.pop_back();
    m_text = EncodeUtf8(current);
    Refresh();
    onValueChanged.Invoke(m_text);
}

void InputField::ActivateInputField() {
    if (IsInteractable()) m_focused = true;
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared before the event, so a listener that calls this method again returns at once and
    // onEndEdit is not raised twice.
    m_focused = false;
    onEndEdit.Invoke(m_text);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::Update() {
    if (!m_focused) return;
    if (!Input::InputString().empty()) AppendText(Input::InputString());
    if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
    // Return comes last, so onEndEdit receives the characters typed in the same frame.
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::Refresh() {
    if (Text* t = m_textComponent.Get()) {
        if (m_contentType == ContentType::Password || m_contentType == ContentType::Pin) {
            // One star per code point, so a two-byte letter shows one star. m_text keeps the real
            // content.
            t->SetText(std::string(DecodeUtf8(m_text).size(), '*'));
        } else {
            t->SetText(m_text);
        }
    }
    if (GameObject* p = m_placeholder.Get()) p->SetActive(m_text.empty());
}

}  // namespace Engine
