/*
 * Creates one fake per interface through the member initialisers, then registers them with
 * Platform::Services in the constructor body. A test scripts a fake or reads its calls through the
 * public pointers, while the code under test gets its bridges from Services. Services is reached
 * through static calls, so its state does not belong to this object. Keep only one FakePlatform
 * alive at a time: a second one resets the registrations of the first, and whichever is destroyed
 * first clears them for both.
 */
#pragma once
// Installs a recording fake for every platform bridge for the life of the object (a test
// fixture member), and removes them all again at the end, so no test sees another's bridges.

#include <memory>

#include "platform/Services.h"
#include "support/platform/FakeAdMediation.h"
#include "support/platform/FakeAdvertisingId.h"
#include "support/platform/FakeApplicationMessages.h"
#include "support/platform/FakeAttributionSdk.h"
#include "support/platform/FakeCredentialStore.h"
#include "support/platform/FakeDeviceId.h"
#include "support/platform/FakeDeviceSettings.h"
#include "support/platform/FakeGameAnalyticsSdk.h"
#include "support/platform/FakeHaptics.h"
#include "support/platform/FakeLinkOpener.h"
#include "support/platform/FakeLocalNotifications.h"
#include "support/platform/FakeMemoryInfo.h"
#include "support/platform/FakeNetworkSettings.h"
#include "support/platform/FakePermissions.h"
#include "support/platform/FakeReachability.h"
#include "support/platform/FakeSocialSdk.h"
#include "support/platform/FakeUsageReporting.h"

namespace PlatformFakes {

class FakePlatform {
public:
    FakePlatform() {
        using Platform::Services;
        // Clears bridges left from before this object, so the code under test cannot reach one
        // that has no fake here.
        Services::Reset();
        // The interface is named explicitly because the pointer's own type is the fake. A further
        // bridge needs its include, a member below and an Install line here.
        Services::Install<Platform::IDeviceSettings>(deviceSettings);
        Services::Install<Platform::INetworkSettings>(networkSettings);
        Services::Install<Platform::IReachability>(reachability);
        Services::Install<Platform::IApplicationMessages>(applicationMessages);
        Services::Install<Platform::IPermissions>(permissions);
        Services::Install<Platform::IHaptics>(haptics);
        Services::Install<Platform::ILocalNotifications>(localNotifications);
        Services::Install<Platform::IDeviceId>(deviceId);
        Services::Install<Platform::IAdvertisingId>(advertisingId);
        Services::Install<Platform::ILinkOpener>(linkOpener);
        Services::Install<Platform::ICredentialStore>(credentialStore);
        Services::Install<Platform::IMemoryInfo>(memoryInfo);
        Services::Install<Platform::IAdMediation>(adMediation);
        Services::Install<Platform::IGameAnalyticsSdk>(gameAnalytics);
        Services::Install<Platform::IAttributionSdk>(attribution);
        Services::Install<Platform::ISocialSdk>(social);
        Services::Install<Platform::IUsageReporting>(usageReporting);
    }
    // The destructor body runs before the members are destroyed, so the registry is reset while
    // this object still holds its fakes.
    ~FakePlatform() { Platform::Services::Reset(); }
    // A copy would share the same fakes, and its destructor would reset the registry while the
    // original is still in use. Deleting the copy operations also suppresses the implicit moves.
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    // Members are initialised before the constructor body, which the Install calls rely on. Each
    // FakePlatform starts with new fakes, so recorded calls and scripted answers do not carry over
    // between fixtures.
    std::shared_ptr<FakeDeviceSettings> deviceSettings = std::make_shared<FakeDeviceSettings>();
    std::shared_ptr<FakeNetworkSettings> networkSettings = std::make_shared<FakeNetworkSettings>();
    std::shared_ptr<FakeReachability> reachability = std::make_shared<FakeReachability>();
    std::shared_ptr<FakeApplicationMessages> applicationMessages =
        std::make_shared<FakeApplicationMessages>();
    std::shared_ptr<FakePermissions> permissions = std::make_shared<FakePermissions>();
    std::shared_ptr<FakeHaptics> haptics = std::make_shared<FakeHaptics>();
    std::shared_ptr<FakeLocalNotifications> localNotifications =
        std::make_shared<FakeLocalNotifications>();
    std::shared_ptr<FakeDeviceId> deviceId = std::make_shared<FakeDeviceId>();
    std::shared_ptr<FakeAdvertisingId> advertisingId = std::make_shared<FakeAdvertisingId>();
    std::shared_ptr<FakeLinkOpener> linkOpener = std::make_shared<FakeLinkOpener>();
    std::shared_ptr<FakeCredentialStore> credentialStore = std::make_shared<FakeCredentialStore>();
    std::shared_ptr<FakeMemoryInfo> memoryInfo = std::make_shared<FakeMemoryInfo>();
    std::shared_ptr<FakeAdMediation> adMediation = std::make_shared<FakeAdMediation>();
    std::shared_ptr<FakeGameAnalyticsSdk> gameAnalytics = std::make_shared<FakeGameAnalyticsSdk>();
    std::shared_ptr<FakeAttributionSdk> attribution = std::make_shared<FakeAttributionSdk>();
    std::shared_ptr<FakeSocialSdk> social = std::make_shared<FakeSocialSdk>();
    std::shared_ptr<FakeUsageReporting> usageReporting = std::make_shared<FakeUsageReporting>();
};

}  // namespace PlatformFakes
