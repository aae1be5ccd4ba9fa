#include "engine/scene/FramePacer.h"

#include <algorithm>
#include <thread>

namespace Engine {

FramePacer::FramePacer(NowFn now, SleepFn sleepUntil)
    : m_now(now ? std::move(now) : NowFn([] { return Clock::now(); })),
      m_sleepUntil(sleepUntil ? std::move(sleepUntil) : SleepFn([](Clock::time_point t) {
          // nanosleep underneath: about a tenth of a millisecond late on Linux, no spinning.
          std::this_thread::sleep_until(t);
      })) {}

void FramePacer::Restart(int target, Clock::time_point now) {
    m_target = target;
    m_probe.clear();
    m_probing = target > 0;
    m_vsyncHolds = false;
    m_last = m_next = now;
}

void FramePacer::EndFrame(int targetFrameRate) {
    const Clock::time_point now = m_now();
    m_wakeDelay = 0;
    if (!m_started || targetFrameRate != m_target) {
        m_started = true;
        Restart(targetFrameRate, now);
        return;
    }
    if (m_target <= 0) return;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m_target));
    if (m_probing) {
        m_probe.push_back(std::chrono::duration<double>(now - m_last).count());
        m_last = now;
        if (static_cast<int>(m_probe.size()) < PROBE_FRAMES) return;
        // The median ignores the long frames of loading at start.
        std::nth_element(m_probe.begin(), m_probe.begin() + m_probe.size() / 2, m_probe.end());
        const double median = m_probe[m_probe.size() / 2];
        const double wanted = 1.0 / m_target;
        m_vsyncHolds =
            median > wanted * (1.0 - VSYNC_TOLERANCE) && median < wanted * (1.0 + VSYNC_TOLERANCE);
        m_probing = false;
        m_next = now;
        return;
    }
    if (m_vsyncHolds) return;
    m_next += period;
    // A frame that ran long starts a new schedule instead of a burst of short frames catching up.
    if (m_next < now) m_next = now;
    if (m_next > now) {
        m_sleepUntil(m_next);
        m_wakeDelay = std::max(0.0, std::chrono::duration<double>(m_now() - m_next).count());
    }
}

}  // namespace Engine
