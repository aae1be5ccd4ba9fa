#pragma once
// A sound switch that follows the music state: m_on shows while music is on, m_off while it is
// off, and a press ("OnMusicTooglePressed") sets music and sound effects both to the opposite of
// the music state.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
class GameObject;
}  // namespace Engine

namespace TNGameplay {

class SoundToggleWidget : public Engine::Behaviour {
public:
    static constexpr const char* CALL_NAME = "OnMusicTooglePressed";

    static void Reflect(Engine::FieldList& f);
    void Start() override;
    void OnMusicTooglePressed();

    Engine::Ref<Engine::GameObject> m_on;
    Engine::Ref<Engine::GameObject> m_off;

private:
    void Show(bool musicOn);
};

}  // namespace TNGameplay
