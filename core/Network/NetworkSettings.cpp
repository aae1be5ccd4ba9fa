/*
 * Answers the offline question from platform services looked up anew on each call. The base reads
 * reachability alone; the device variant takes a "true" from the plug-in first and otherwise
 * leaves the decision to the base.
 */
#include "core/Network/NetworkSettings.h"

#include <memory>
#include <string>

#include "platform/INetworkSettings.h"
#include "platform/IReachability.h"
#include "platform/Services.h"

namespace TNCore::Network {

bool NetworkSettings::IsAirplaneMode() {
    auto reachability = Platform::Services::Get<Platform::IReachability>();
    return reachability &&
           reachability->InternetReachability() == Platform::Reachability::NotReachable;
}

bool AndroidNetworkSettings::IsAirplaneMode() {
    // The plug-in's answer is compared as text: only "true" means airplane mode.
    std::string answer;
    if (auto plugin = Platform::Services::Get<Platform::INetworkSettings>())
        answer = plugin->IsAirplaneModeOn() ? NETWORK_STATUS_AIRPLANE_MODE_TRUE : "false";
    // The base is reached only when the text is not "true", so without a plug-in reachability
    // alone decides.
    return answer == NETWORK_STATUS_AIRPLANE_MODE_TRUE || NetworkSettings::IsAirplaneMode();
}

}  // namespace TNCore::Network
