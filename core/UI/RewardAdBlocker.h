#pragma once
// The pop-up that covers the game while a rewarded video could not be shown yet. It re-asks its
// delegate (the ads manager) for the video every "retryInterval" milliseconds of real time,
// never with two attempts in flight, until "duration" milliseconds after it opened; then it
// waits for the last attempt and gives up: finished when that attempt fails, killed by its
// delegate when it has not answered after max(1000, "overtimeToKill") milliseconds. Settings
// that are missing, or that vanish while it is open, end it the same way after the overtime, so
// the caller is never left waiting. The delegate removes it (a video opened, or it gave up); it
// never closes itself. Times are unscaled, so it runs while the game is paused. Main thread
// only.

#include <cstdint>
#include <memory>

#include "core/UI/PopUpBase.h"

namespace TNGameSettings {
struct RewardAdBlockerSettings;
}

namespace TNCore::UI {

class RewardAdBlocker : public PopUpBase {
public:
    /// Resource path of the packaged template.
    static constexpr const char* TEMPLATE_PATH = "Popups/RewardAdBlocker";

    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        /// Asks for the video once more.
        virtual void RetryRewardVideo() = 0;
        /// The last attempt never answered: remove the blocker and end the flow as failed.
        virtual void KillRewardAdBlocker() = 0;
    };

    /// Stores the delegate.
    void Init(IDelegate* adsDelegate) { m_delegate = adsDelegate; }
    /// Starts one more show attempt.
    void RetryShow();
    /// The running show attempt failed.
    void AdShowFailed();
    bool IsFinished() const { return m_finished; }

    void Update() override;

    /// The blocker settings of the current document, or none.
    static std::shared_ptr<const TNGameSettings::RewardAdBlockerSettings> CurrentSettings();

private:
    /// One frame of `seconds` real time.
    void Advance(double seconds);

    IDelegate* m_delegate = nullptr;
    double m_closeTimer = 0;
    double m_pingTimer = 0;
    double m_overtimeTimer = 0;
    bool m_finished = false;
    bool m_pendingRetry = false;
    bool m_pendingFinish = false;
    // The manager's first attempt is under way when the blocker opens.
    bool m_waitingOnShowAttemptCallback = true;
};

}  // namespace TNCore::UI
