#include "core/UI/RewardAdBlocker.h"

#include <algorithm>

#include "core/Locator/GameSettingsAccess.h"
#include "core/Revovavo.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Time.h"
#include "settings/AdSettings.h"
#include "settings/GameSettings.h"

namespace TNCore::UI {

ENGINE_REGISTER_COMPONENT(RewardAdBlocker, "TNCore.UI.RewardAdBlocker");

std::shared_ptr<const TNGameSettings::RewardAdBlockerSettings> RewardAdBlocker::CurrentSettings() {
    auto* access = Revovavo::Instance().GameSettings();
    auto document = access ? access->GetGameSettings() : nullptr;
    auto ads = document ? document->GetAdSettings() : nullptr;
    // The group as the document holds it: defaults would hide that it is missing.
    return ads ? ads->rewardAdBlockerSettings : nullptr;
}

void RewardAdBlocker::Update() {
    Advance(Engine::Time::UnscaledDeltaTime());
}

void RewardAdBlocker::Advance(double seconds) {
    if (!m_delegate || m_finished || IsClosing()) return;
    const auto settings = CurrentSettings();
    if (!m_pendingFinish && !settings) {
        // Without settings no retry window can be measured: close it now, so the overtime
        // still ends the flow instead of leaving the caller waiting for good.
        m_pendingRetry = false;
        m_pendingFinish = true;
    }
    if (m_pendingFinish) {
        m_overtimeTimer += seconds;
        const std::int64_t overtime =
            std::max(TNGameSettings::RewardAdBlockerSettings::MIN_OVERTIME_TO_KILL,
                     settings ? settings->overtimeToKill : 0);
        if (m_overtimeTimer >= static_cast<double>(overtime) / 1000.0) {
            m_finished = true;
            m_delegate->KillRewardAdBlocker();
        }
        return;
    }
    m_closeTimer += seconds;
    m_pingTimer += seconds;
    if (m_closeTimer >= static_cast<double>(settings->duration) / 1000.0) {
        if (m_waitingOnShowAttemptCallback)
            m_pendingRetry = false;  // the attempt in flight is the last
        else
            RetryShow();
        m_pendingFinish = true;
    } else if (m_pingTimer >= static_cast<double>(settings->retryInterval) / 1000.0) {
        if (m_waitingOnShowAttemptCallback)
            m_pendingRetry = true;
        else
            RetryShow();
    }
}

void RewardAdBlocker::RetryShow() {
    m_pingTimer = 0;
    m_pendingRetry = false;
    m_waitingOnShowAttemptCallback = true;
    if (m_delegate) m_delegate->RetryRewardVideo();
}

void RewardAdBlocker::AdShowFailed() {
    m_waitingOnShowAttemptCallback = false;
    if (m_pendingFinish)
        m_finished = true;
    else if (m_pendingRetry)
        RetryShow();
}

}  // namespace TNCore::UI
