#pragma once
// A count-up or count-down timer that shows its time in a text element and fires editor-set
// actions as the whole second passes their times.

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/Text.h"

namespace TNGameplay {

class TimerWidget : public Engine::Behaviour {
public:
    enum class Format { MINUTES_SECONDS = 0, SECONDS = 1, SECONDS_PLUS_1 = 2 };

    struct TimeAction {
        static void Reflect(Engine::FieldList& f);
        int time = 0;  // whole seconds
        std::vector<Engine::PersistentCall> action;
    };

    static void Reflect(Engine::FieldList& f);
    void Awake() override;
    void Update() override;

    void StartTimer();
    void StartCountDown(float seconds, std::function<void()> onFinished);
    void PauseTimer() { m_running = false; }
    void ResumeTimer() { m_running = true; }
    void Reset();
    void AddTime(float seconds) { m_timer += seconds; }
    void SetDisplay(Engine::Text* display) { m_display = display; }
    bool IsRunning() const { return m_running; }
    float GetTime() const { return m_timer; }

    /// The display text for `seconds` in `format`.
    static std::string FormatTime(float seconds, Format format);
    /// The whole second at which the last timed action fired.
    static int ActionTime() { return s_actionTime; }

    Engine::Ref<Engine::Text> m_display;
    Format m_displayFormat = Format::MINUTES_SECONDS;
    std::vector<TimeAction> m_timeActions;

private:
    float m_timer = 0.f;
    bool m_running = false;
    bool m_countDown = false;
    float m_time = 0.f;
    int m_lastSecond = -1;
    std::function<void()> m_countDownFinishedCallback;
    static inline int s_actionTime = 0;
};

}  // namespace TNGameplay
