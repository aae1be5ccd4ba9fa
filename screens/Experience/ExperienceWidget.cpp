/*
 * Draws the level texts and moves a fill bar towards the progress that ExperienceManager
 * announces. XP events go through SetValue, which only sets a new target, and Update then runs
 * StepBar at a fixed interval until the shown fill meets it. A level-up goes through Initialise
 * instead, which rewrites the texts and sets the bar at once, without animation.
 */
#include "screens/Experience/ExperienceWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Reflection.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/Experience/Experience.h"

namespace TNGameplay {

namespace {

bool Approximately(float a, float b) {
    // The tolerance is relative, with a floor of 1e-6 so values near zero can still match.
    return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

}  // namespace

void ExperienceWidget::Reflect(Engine::FieldList& f) {
    f.Field("m_levelText", &ExperienceWidget::m_levelText);
    f.Field("m_nextLevelText", &ExperienceWidget::m_nextLevelText);
    f.Field("m_progressImage", &ExperienceWidget::m_progressImage);
    f.Field("m_suffix", &ExperienceWidget::m_suffix);
    f.Field("m_prefix", &ExperienceWidget::m_prefix);
    f.Field("m_valueInterpSpeed", &ExperienceWidget::m_valueInterpSpeed);
    f.Field("m_valueDelay", &ExperienceWidget::m_valueDelay);
    f.Field("m_stepValue", &ExperienceWidget::m_stepValue);
}

void ExperienceWidget::Awake() {
    ExperienceManager::XPChanged().Add(this, &ExperienceWidget::OnXPChanged);
    ExperienceManager::LevelUp().Add(this, &ExperienceWidget::OnLevelUp);
    Initialise();
}

void ExperienceWidget::OnDestroy() {
    ExperienceManager::XPChanged().Remove(Engine::HandlerKey(this, &ExperienceWidget::OnXPChanged));
    ExperienceManager::LevelUp().Remove(Engine::HandlerKey(this, &ExperienceWidget::OnLevelUp));
}

void ExperienceWidget::Initialise() {
    ExperienceManager* manager = ExperienceManager::Instance();
    const std::int32_t level = manager ? manager->Level() : 0;
    if (Engine::Text* text = m_levelText.Get())
        text->SetText(m_prefix + " " + std::to_string(level + 1) + " " + m_suffix);
    if (Engine::Text* text = m_nextLevelText.Get())
        text->SetText(m_prefix + " " + std::to_string(level + 2) + " " + m_suffix);
    SetValue(manager ? manager->CurrentXPNormalized() : 0.f, false);
}

void ExperienceWidget::SetValue(float value, bool animate) {
    if (!animate) {
        m_value = m_followValue = value;
    } else if (!Approximately(value, m_value)) {
        // A new target first completes the previous move: a bar at 0.3 heading for 0.5 jumps to
        // 0.5, then climbs to 0.8.
        m_followValue = m_value;
        m_value = value;
    } else {
        m_value = value;
    }
    if (Engine::Image* image = m_progressImage.Get()) image->SetFillAmount(m_followValue);
}

void ExperienceWidget::StepBar() {
    // A negative gap is also below a positive step, which is why a decrease jumps.
    if (Approximately(m_followValue, m_value) || m_value - m_followValue < m_stepValue) {
        m_followValue = m_value;
    } else {
        const float speed = static_cast<float>(std::max(1, m_valueInterpSpeed));
        // Moves by a share of the gap, but at least one step so the end is reached. From 0.2 to
        // 0.6 at speed 4 it adds 0.1; with 0.05 left it adds 0.02, not 0.0125.
        m_followValue += std::max((m_value - m_followValue) / speed, m_stepValue);
    }
    if (Engine::Image* image = m_progressImage.Get()) image->SetFillAmount(m_followValue);
}

void ExperienceWidget::Update() {
    m_sinceStep += Engine::Time::DeltaTime();
    // The lower bound lets the loop end when the delay is zero or negative.
    const float delay = std::max(m_valueDelay, 1e-4f);
    // A long frame catches up: 0.1 s at a delay of 0.03 runs three steps and carries about 0.01
    // over.
    while (m_sinceStep >= delay) {
        m_sinceStep -= delay;
        StepBar();
    }
}

ENGINE_REGISTER_COMPONENT(ExperienceWidget, "TNGameplay.ExperienceWidget");

}  // namespace TNGameplay
