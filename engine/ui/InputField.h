#pragma once
// A one-line text entry. Pressing it selects and focuses it; while focused it takes the frame's
// typed text and Backspace from Input (or AppendText from code), filtered by the content type and
// the character limit. Editing ends on Return, when another object is selected, or by
// DeactivateInputField, and then `onEndEdit` is raised with the text. The text component shows the
// text (masked for passwords and pins), the placeholder object shows while it is empty.

#include <string>

#include "engine/scene/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Engine {

class InputField final : public Selectable,
                         public IPointerClickHandler,
                         public ISelectHandler,
                         public IDeselectHandler {
public:
    enum class ContentType {
        Standard = 0,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin,
    };

    static void Reflect(FieldList& f);
    void Start() override { Refresh(); }
    void Update() override;

    const std::string& text() const { return m_text; }
    /// Replaces the text (filtered and limited as typed text would be) and raises onValueChanged.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return m_focused; }
    ContentType contentType() const { return m_contentType; }
    void SetContentType(ContentType t) { m_contentType = t; }

    /// Typed text (UTF-8) while focused; characters the content type refuses are dropped.
    void AppendText(const std::string& typed);
    /// Removes the last character while focused.
    void Backspace();
    void ActivateInputField();
    /// Ends editing and raises onEndEdit when it was focused.
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& data) override;
    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }

    /// Whether `c` may be inserted at `position` of `text` for a content type.
    static bool Accepts(ContentType type, const std::u32string& text, std::size_t position,
                        char32_t c);

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    std::string m_text;
    ContentType m_contentType = ContentType::Standard;
    /// 0: no limit. Counted in characters, not bytes.
    int m_characterLimit = 0;
    Ref<Text> m_textComponent;
    Ref<GameObject> m_placeholder;

private:
    void Refresh();
    bool m_focused = false;
};

}  // namespace Engine
