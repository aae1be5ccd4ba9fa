#pragma once
// What the framework core relies on of the connectivity gate (built with the pop-up issue).

#include <functional>

#include "core/Services/ICoreUI.h"

namespace TNCore::Network {

class INetworkSettingsManager {
public:
    virtual ~INetworkSettingsManager() = default;
    virtual void Initialise(UI::ICoreUI::IDelegate* coreUIInterface) = 0;
    /// Whether the player may play now; may open the no-connection pop-up (then `onClosed`
    /// runs when it closes).
    virtual bool CheckCanPlay(std::function<void()> onClosed) = 0;
    /// No network reachability (airplane mode or any other offline state).
    virtual bool IsAirplaneMode() = 0;
};

}  // namespace TNCore::Network
