#pragma once
// Shows one resource's amount ("prefix 1,234 suffix") and counts towards each new value the
// manager announces for it, a quarter of the way (m_valueInterpSpeed) every m_valueDelay
// seconds and at least 1, up or down.

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
class Text;
}  // namespace Engine

namespace TNGameplay {

class ResourcesWidget : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    std::int64_t ShownValue() const { return m_followValue; }
    /// "1,234,567" (current culture's group separator, no decimals).
    static std::string FormatGrouped(std::int64_t value);

    Engine::Ref<Engine::Text> m_currentValue;
    std::string m_resource;
    std::string m_resourceSuffix;
    std::string m_resourcePrefix;
    std::int32_t m_valueInterpSpeed = 4;
    float m_valueDelay = 0.03f;

private:
    void OnValueChanged(const std::string& id, std::int64_t amount);
    void SetValue(std::int64_t value, bool count);
    void Redraw();

    std::int64_t m_value = 0;
    std::int64_t m_followValue = 0;
    float m_sinceStep = 0.f;
};

}  // namespace TNGameplay
