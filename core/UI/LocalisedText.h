#pragma once
// Puts the localised text of a key into a text element when the element wakes, so templates and
// scenes show the device's language. Without the localisation service the element keeps the text
// it was made with.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Text.h"

namespace TNCore::UI {

class LocalisedText : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    /// On waking, so code that sets the text right after creating the element wins.
    void Awake() override;
    /// Looks the key up again and shows it.
    void Refresh();

    /// Editor-set: the localisation key ("PopupInfo.Title").
    std::string m_key;
    /// Editor-set: the element to fill; this object's own text when not set.
    Engine::Ref<Engine::Text> m_text;
};

}  // namespace TNCore::UI
