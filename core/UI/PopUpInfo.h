#pragma once
// The information pop-up: a message with a close button. Its body is the template's text unless
// the caller gives another one.

#include <string>

#include "core/UI/PopUpBase.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Text.h"

namespace TNCore::UI {

class PopUpInfo : public PopUpBase {
public:
    static void Reflect(Engine::FieldList& f);

    /// Replaces the body text when `bodyText` is not empty (and the body element exists).
    void Init(const std::string& bodyText);

    /// The body text element; may be absent.
    Engine::Ref<Engine::Text> m_bodyText;
};

}  // namespace TNCore::UI
