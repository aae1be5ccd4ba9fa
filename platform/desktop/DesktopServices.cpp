#include "platform/desktop/DesktopServices.h"

#include "platform/Services.h"
#include "platform/desktop/DesktopAdMediation.h"
#include "platform/desktop/DesktopAdvertisingId.h"
#include "platform/desktop/DesktopApplicationMessages.h"
#include "platform/desktop/DesktopAttributionSdk.h"
#include "platform/desktop/DesktopCredentialStore.h"
#include "platform/desktop/DesktopDeviceId.h"
#include "platform/desktop/DesktopDeviceSettings.h"
#include "platform/desktop/DesktopGameAnalyticsSdk.h"
#include "platform/desktop/DesktopHaptics.h"
#include "platform/desktop/DesktopLinkOpener.h"
#include "platform/desktop/DesktopLocalNotifications.h"
#include "platform/desktop/DesktopMemoryInfo.h"
#include "platform/desktop/DesktopNetworkSettings.h"
#include "platform/desktop/DesktopPermissions.h"
#include "platform/desktop/DesktopReachability.h"
#include "platform/desktop/DesktopSocialSdk.h"
#include "platform/desktop/DesktopUsageReporting.h"

namespace Platform {

void InstallDesktopServices(const std::filesystem::path& dataFolder) {
    // Its constructor lists the network interfaces at once, so that cost falls into this call.
    auto reachability = std::make_shared<DesktopReachability>();
    auto sdkLog = std::make_shared<SdkCallLog>(dataFolder / SdkCallLog::FILE_NAME);

    Services::Install<IDeviceSettings>(std::make_shared<DesktopDeviceSettings>(dataFolder));
    Services::Install<INetworkSettings>(std::make_shared<DesktopNetworkSettings>());
    Services::Install<IReachability>(reachability);
    Services::Install<IApplicationMessages>(std::make_shared<DesktopApplicationMessages>());
    Services::Install<IPermissions>(std::make_shared<DesktopPermissions>(dataFolder));
    Services::Install<IHaptics>(std::make_shared<DesktopHaptics>());
    Services::Install<ILocalNotifications>(std::make_shared<DesktopLocalNotifications>(dataFolder));
    Services::Install<IDeviceId>(std::make_shared<DesktopDeviceId>());
    Services::Install<IAdvertisingId>(std::make_shared<DesktopAdvertisingId>(dataFolder));
    Services::Install<ILinkOpener>(std::make_shared<DesktopLinkOpener>());
    Services::Install<ICredentialStore>(std::make_shared<DesktopCredentialStore>(dataFolder));
    Services::Install<IMemoryInfo>(std::make_shared<DesktopMemoryInfo>());

    DesktopAdMediation::Options ads;
    // Evaluated at each call, so the ads follow a connection that drops or returns. The captured
    // pointer keeps this bridge alive with the callback; if another IReachability is installed
    // later, the ads still ask this one, so replace both together.
    ads.isOnline = [reachability] {
        return reachability->InternetReachability() != Reachability::NotReachable;
    };
    // The options are moved from here, so whatever they need must be set above this line.
    Services::Install<IAdMediation>(std::make_shared<DesktopAdMediation>(std::move(ads)));
    Services::Install<IGameAnalyticsSdk>(std::make_shared<DesktopGameAnalyticsSdk>(sdkLog));
    Services::Install<IAttributionSdk>(std::make_shared<DesktopAttributionSdk>(sdkLog));
    Services::Install<ISocialSdk>(std::make_shared<DesktopSocialSdk>(sdkLog));
    Services::Install<IUsageReporting>(std::make_shared<DesktopUsageReporting>(sdkLog));
}

}  // namespace Platform
