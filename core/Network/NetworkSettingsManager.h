#pragma once
// The connection gate: whether the device is offline, and whether the player may start playing
// now. When the device is offline and the remote settings ask for it (after enough boots,
// sessions and plays), it opens the blocking no-connection pop-up, which closes itself once the
// device is connected again. Every missing piece (delegate, template, settings) lets play go on.
// Main thread only.

#include <functional>
#include <memory>

#include "core/Locator/ServiceHandle.h"
#include "core/Network/NetworkSettings.h"
#include "core/Services/INetworkSettingsManager.h"

namespace TNCore::Network {

class NetworkSettingsManager : public INetworkSettingsManager {
public:
    /// The analytics event sent when the no-connection pop-up opens.
    static constexpr const char* NO_INTERNET_EVENT = "no_internet_connection";

    /// Keeps the delegate (the no-connection pop-up's template) and makes the device's
    /// network-settings object.
    void Initialise(UI::ICoreUI::IDelegate* coreUIInterface) override;
    /// True when play may go on; false when it has just opened the no-connection pop-up, whose
    /// closing later calls `onClosed`.
    bool CheckCanPlay(std::function<void()> onClosed) override;
    bool IsAirplaneMode() override;

    /// The device's network-settings object; none before Initialise.
    NetworkSettings* Settings() const { return m_settings.get(); }
    bool IsInAirplaneMode() { return IsAirplaneMode(); }

private:
    std::unique_ptr<NetworkSettings> m_settings;
    ServiceHandle<UI::ICoreUI::IDelegate> m_delegate;
};

}  // namespace TNCore::Network
