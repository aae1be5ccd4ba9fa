#pragma once
// Fills the text element on its object from a localisation key, looking a key up only when it
// differs from the last one; an optional delegate hears of each localised text.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
class Text;
}  // namespace Engine

namespace TNGameplay {

class UITextLookup : public Engine::Behaviour {
public:
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual void OnTextLocalised() = 0;
    };

    static void Reflect(Engine::FieldList& f);
    void Awake() override;
    void SetText(const std::string& key);
    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }

    std::string m_stringKey;

private:
    void Lookup();

    std::string m_prevStringKey;
    Engine::Ref<Engine::Text> m_textObject;
    IDelegate* m_delegate = nullptr;
};

}  // namespace TNGameplay
