/*
 * Shows one resource as text that counts towards its new amount instead of jumping. m_value is the
 * target and m_followValue the number on screen. Awake subscribes and shows the current amount at
 * once; later events for this resource move the target, and Update closes the gap in timed steps.
 */
#include "screens/Resources/ResourcesWidget.h"

#include <algorithm>
#include <cstdint>

#include "engine/scene/Reflection.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "screens/Resources/ResourcesManager.h"

namespace TNGameplay {

void ResourcesWidget::Reflect(Engine::FieldList& f) {
    f.Field("m_currentValue", &ResourcesWidget::m_currentValue);
    f.Field("m_resource", &ResourcesWidget::m_resource);
    f.Field("m_resourceSuffix", &ResourcesWidget::m_resourceSuffix);
    f.Field("m_resourcePrefix", &ResourcesWidget::m_resourcePrefix);
    f.Field("m_valueInterpSpeed", &ResourcesWidget::m_valueInterpSpeed);
    f.Field("m_valueDelay", &ResourcesWidget::m_valueDelay);
}

std::string ResourcesWidget::FormatGrouped(std::int64_t value) {
    const bool negative = value < 0;
    // Through unsigned so the smallest value has a magnitude too.
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: in 1234567 six remain before
        // the 2 and three before the 5, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

void ResourcesWidget::Awake() {
    ResourcesManager::ResourceValueChanged().Add(this, &ResourcesWidget::OnValueChanged);
    ResourcesManager* manager = ResourcesManager::Instance();
    SetValue(manager ? manager->GetResource(m_resource) : 0, false);
}

void ResourcesWidget::OnDestroy() {
    ResourcesManager::ResourceValueChanged().Remove(
        Engine::HandlerKey(this, &ResourcesWidget::OnValueChanged));
}

void ResourcesWidget::OnValueChanged(const std::string& id, std::int64_t amount) {
    if (id == m_resource) SetValue(amount, true);
}

void ResourcesWidget::SetValue(std::int64_t value, bool count) {
    if (!count) {
        m_value = m_followValue = value;
    } else {
        // A new target during a count first jumps the display to the old target: at 120 on the way
        // to 150, a new 180 continues from 150. An unchanged value leaves the running count alone.
        if (value != m_value) m_followValue = m_value;
        m_value = value;
    }
    Redraw();
}

void ResourcesWidget::Redraw() {
    if (Engine::Text* text = m_currentValue.Get())
        text->SetText(m_resourcePrefix + FormatGrouped(m_followValue) + m_resourceSuffix);
}

void ResourcesWidget::Update() {
    m_sinceStep += Engine::Time::DeltaTime();
    // The lower bound keeps the loop below finite; a delay of 0 would never use up m_sinceStep.
    const float delay = std::max(m_valueDelay, 1e-4f);
    while (m_sinceStep >= delay) {
        // Time is used up even when the count is at rest, so no backlog builds that would rush the
        // next count.
        m_sinceStep -= delay;
        if (m_followValue == m_value) continue;
        // Wide arithmetic so the difference of two far-apart amounts cannot overflow.
        const __int128 speed = std::max<std::int32_t>(1, m_valueInterpSpeed);
        // Each step covers a share of what is left, so the count slows down: a gap of 100 at speed
        // 4 moves 25, then 18 of the remaining 75. Speeds below 1 count as 1 and close the gap in
        // one step.
        const __int128 wide = (static_cast<__int128>(m_value) - m_followValue) / speed;
        // The gap between two 64-bit amounts can exceed 64 bits, so it is clamped before
        // narrowing.
        std::int64_t step = static_cast<std::int64_t>(
            std::clamp<__int128>(wide, -static_cast<__int128>(INT64_MAX), INT64_MAX));
        // Division drops the fraction, so a gap of 3 at speed 4 gives 0; moving by one instead
        // lets the count land exactly on the target.
        if (step == 0) step = m_value > m_followValue ? 1 : -1;
        m_followValue += step;
        Redraw();
    }
}

ENGINE_REGISTER_COMPONENT(ResourcesWidget, "TNGameplay.ResourcesWidget");

}  // namespace TNGameplay
