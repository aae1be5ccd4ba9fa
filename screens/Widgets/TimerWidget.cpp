/*
 * Each Update moves m_timer by the frame time, ends a finished countdown, refreshes the display
 * and then fires at most one timed action. Awake has to sort the actions first, as Update looks
 * only at the front one. While paused, Update returns before any of this.
 */
#include "screens/Widgets/TimerWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/scene/Time.h"

namespace TNGameplay {

void TimerWidget::TimeAction::Reflect(Engine::FieldList& f) {
    f.Field("time", &TimeAction::time);
    f.Field("action", &TimeAction::action);
}

void TimerWidget::Reflect(Engine::FieldList& f) {
    f.Field("m_display", &TimerWidget::m_display);
    f.Field("m_displayFormat", &TimerWidget::m_displayFormat);
    f.Field("m_timeActions", &TimerWidget::m_timeActions);
}

void TimerWidget::Awake() {
    // Latest time first, the order in which a countdown meets them; equal times keep their given
    // order.
    std::stable_sort(m_timeActions.begin(), m_timeActions.end(),
                     [](const TimeAction& a, const TimeAction& b) { return a.time > b.time; });
}

void TimerWidget::StartTimer() {
    m_timer = 0.f;
    m_running = true;
    m_countDown = false;
}

void TimerWidget::StartCountDown(float seconds, std::function<void()> onFinished) {
    m_timer = seconds;
    m_time = seconds;
    m_running = true;
    m_countDown = true;
    m_countDownFinishedCallback = std::move(onFinished);
}

void TimerWidget::Reset() {
    m_timer = m_countDown ? 0.f : m_time;
}

std::string TimerWidget::FormatTime(float seconds, Format format) {
    const int s = static_cast<int>(std::floor(seconds));
    char buffer[32];
    switch (format) {
        case Format::MINUTES_SECONDS: {
            // A time below zero (a count-up given negative time) reads as a signed clock
            // rather than a mix of signed minutes and seconds.
            if (seconds < 0.f) return "-" + FormatTime(-seconds, format);
            // 125.7 floors to 125, giving 2 and 5, shown as "02:05".
            const int minutes = s / 60;
            std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, s % 60);
            return buffer;
        }
        case Format::SECONDS:
            return std::to_string(s);
        case Format::SECONDS_PLUS_1:
            // 2.4 gives 3, and 0 gives 1.
            return std::to_string(s + 1);
    }
    return std::to_string(s);
}

void TimerWidget::Update() {
    if (!m_running) return;
    if (m_countDown) {
        m_timer -= Engine::Time::DeltaTime();
        if (m_timer <= 0.f) {
            // Stopped and zeroed before the callback, so it sees IsRunning() false and GetTime()
            // 0.
            m_running = false;
            m_timer = 0.f;
            if (m_countDownFinishedCallback) m_countDownFinishedCallback();
        }
    } else {
        m_timer += Engine::Time::DeltaTime();
    }
    const int s = static_cast<int>(std::floor(m_timer));
    if (Engine::Text* display = m_display.Get())
        display->SetText(FormatTime(m_timer, m_displayFormat));

    if (!m_timeActions.empty() && s != m_lastSecond) {
        // At or above rather than equal, so a second skipped by a long frame still counts: a
        // countdown jumping from 5.1 to 2.9 has s = 2, and an entry at 4 fires.
        if (m_timeActions.front().time >= s) {
            s_actionTime = s;
            // Copied and removed before the calls run, so a call may change m_timeActions; a fired
            // entry does not return on a restart.
            const std::vector<Engine::PersistentCall> calls = m_timeActions.front().action;
            m_timeActions.erase(m_timeActions.begin());
            for (const Engine::PersistentCall& call : calls) call.Invoke();
        }
    }
    m_lastSecond = s;
}

ENGINE_REGISTER_COMPONENT(TimerWidget, "TNGameplay.TimerWidget");

}  // namespace TNGameplay
