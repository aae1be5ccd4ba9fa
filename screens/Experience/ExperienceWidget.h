#pragma once
// Shows the experience level ("prefix level+1 suffix", and the next level) and a fill bar that
// animates towards the manager's progress in steps every m_valueDelay seconds; a decrease jumps.

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
class Image;
class Text;
}  // namespace Engine

namespace TNGameplay {

class ExperienceWidget : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    /// The fill the bar is heading for, and the one it shows.
    float TargetValue() const { return m_value; }
    float ShownValue() const { return m_followValue; }

    Engine::Ref<Engine::Text> m_levelText;
    Engine::Ref<Engine::Text> m_nextLevelText;
    Engine::Ref<Engine::Image> m_progressImage;
    std::string m_suffix;
    std::string m_prefix;
    std::int32_t m_valueInterpSpeed = 4;
    float m_valueDelay = 0.03f;
    float m_stepValue = 0.02f;

private:
    void Initialise();
    void SetValue(float value, bool animate);
    void StepBar();
    void OnXPChanged(float value) { SetValue(value, true); }
    void OnLevelUp(std::int32_t, std::int32_t) { Initialise(); }

    float m_value = 0.f;
    float m_followValue = 0.f;
    float m_sinceStep = 0.f;
};

}  // namespace TNGameplay
