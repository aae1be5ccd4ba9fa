// The core services that sit on the platform bridges: the rewarded-video shortcut, the vendor
// id, local notifications, the storage-permission flow and the application-message relay.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Bootstrap.h"
#include "core/Device/AppDelegateLoudspeaker.h"
#include "core/Device/DeviceSettingsManager.h"
#include "core/Device/LocalPushNotification.h"
#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Tarnel.h"
#include "core/Utils/Encryption.h"
#include "core/Utils/VendorID.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "monetisation/Ads/AdsManager.h"
#include "support/FakeClock.h"
#include "support/TestContext.h"
#include "support/platform/FakePlatform.h"

namespace CoreTest {
namespace {

using TNCore::Bootstrap;
using TNCore::Revovavo;
using TNCore::Utils::LocalPushNotification;
using TNCore::Utils::PushNotificationInfo;
using namespace TestSupport;

// Runs the core services against fake platform bridges and checks the bridge calls, the callbacks
// and the stored preferences. Tests of the start-up path go through StartUp, which runs the
// bootstrap for a frame; Restart then replaces the world and the game state but keeps the data
// folder and the fakes, so a second StartUp acts as a later run of the same install. The
// rewarded-video tests skip the bootstrap and register their ads service with the locator
// directly. Because the fakes outlive a Restart, call counts read after one are totals over both
// runs.
class PlatformServicesTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // The factories sit behind a static accessor and outlive a test, so a fresh value is
        // assigned to keep one test's factories out of the next.
        Bootstrap::Factories() = Bootstrap::ServiceFactories{};
    }
    /// The first scene's start-up object, started (its first frame run).
    Bootstrap* StartUp() {
        Bootstrap* bootstrap = Engine::GameObject::Create("Bootstrap")->AddComponent<Bootstrap>();
        Step();
        return bootstrap;
    }
    /// A later run of the same install: a new start-up over the same data folder.
    void Restart() {
        // The old world goes before the game state is reset, and the new one is built only once
        // the data folder is set again. No pause or quit is sent, so a preference not yet saved
        // has to be saved by the test before it calls this.
        m_world.reset();
        TestSupport::ResetGameState();
        Bootstrap::Factories() = Bootstrap::ServiceFactories{};
        TestSupport::UseDataFolder(m_data.Path());
        m_world = std::make_unique<Engine::World>();
    }

    DataFolder m_data;
    FakeClock m_clock;
    PlatformFakes::FakePlatform m_platform;
};

// --- Rewarded videos -----------------------------------------------------------------------

struct RewardRow {
    const char* name;
    bool reachable;
    std::optional<Tarnel::VideoResult> result;  // none: the result never arrives
    int successes;
    int failures;
    // The whole journal in order, compared after the result was delivered, so an extra pop-up or
    // ad request fails the row too.
    CallJournal calls;
};

// Each row builds its own services, sends one request, reports the result twice if there is one,
// and then compares both counters and the journal.
TEST_F(PlatformServicesTest, ShowRewardAdCallsExactlyOneOutcomeForEveryResult) {
    using R = Tarnel::VideoResult;
    // Offline, the ads service is not asked at all and the journal holds just the pop-up. A
    // skipped video fails without a pop-up, Failed shows the text stored under NO_AD_TO_SHOW_KEY,
    // and FailedNoInternet shows the pop-up with no text of its own.
    const RewardRow rows[] = {
        {"offline", false, std::nullopt, 0, 1, {"CoreUI.ShowInfoPopUp()"}},
        {"finished", true, R::Finished, 1, 0, {"AdsManager.ShowUserRequestedAd(skip_level)"}},
        {"skipped", true, R::Skipped, 0, 1, {"AdsManager.ShowUserRequestedAd(skip_level)"}},
        {"failed",
         true,
         R::Failed,
         0,
         1,
         {"AdsManager.ShowUserRequestedAd(skip_level)",
          "CoreUI.ShowInfoPopUp(No video right now)"}},
        {"failed offline",
         true,
         R::FailedNoInternet,
         0,
         1,
         {"AdsManager.ShowUserRequestedAd(skip_level)", "CoreUI.ShowInfoPopUp()"}},
        {"still playing", true, std::nullopt, 0, 0, {"AdsManager.ShowUserRequestedAd(skip_level)"}},
    };
    for (const RewardRow& row : rows) {
        // The doubles below are local to one pass of the loop, so the locator must drop the
        // previous row's before new ones are registered. The journal is shared by the rows and has
        // to start empty as well.
        Revovavo::Instance().Reset();
        m_calls.clear();
        CoreUIDouble ui(&m_calls);
        TextManagerDouble text(&m_calls);
        text.texts = {{Tarnel::NO_AD_TO_SHOW_KEY, "No video right now"}};
        auto* ads = Engine::GameObject::Create("Ads")->AddComponent<AdsManagerDouble>();
        ads->SetJournal(&m_calls);
        Revovavo::Instance().InitialiseCoreRevovavo(nullptr, nullptr, nullptr, nullptr, &ui,
                                                    nullptr);
        Revovavo::Instance().InitialiseLocalisationRevovavo(&text);
        Revovavo::Instance().InitialiseAdsRevovavo(ads);
        m_platform.reachability->reachability = row.reachable
                                                    ? Platform::Reachability::ViaCarrierDataNetwork
                                                    : Platform::Reachability::NotReachable;

        int successes = 0, failures = 0;
        Tarnel::ShowRewardAd(
            "skip_level", [&] { ++successes; }, [&] { ++failures; });
        // A row without a result checks the time in between: the request alone must leave both
        // counters at 0.
        if (row.result) {
            ads->FinishVideo(*row.result);
            ads->FinishVideo(*row.result);  // a second report changes nothing
        }
        EXPECT_EQ(successes, row.successes) << row.name;
        EXPECT_EQ(failures, row.failures) << row.name;
        EXPECT_EQ(m_calls, row.calls) << row.name;
        Engine::Object::DestroyImmediate(ads->gameObject());
    }
}

// The locator holds no ads service here, so the failure callback has to run within the call
// itself. The two later requests have nothing to count: they only have to return with empty
// callbacks, once without a service and once offline.
TEST_F(PlatformServicesTest, ShowRewardAdWithoutAnAdsServiceFailsOnceAndNeedsNoCallbacks) {
    int failures = 0;
    Tarnel::ShowRewardAd("x", nullptr, [&] { ++failures; });
    EXPECT_EQ(failures, 1);
    Tarnel::ShowRewardAd("x", nullptr, nullptr);
    m_platform.reachability->reachability = Platform::Reachability::NotReachable;
    Tarnel::ShowRewardAd("x", nullptr, nullptr);
}

struct ReplacedRow {
    const char* name;
    std::optional<Tarnel::VideoResult> firstResult;  // delivered before the second request
    bool secondReachable;
    // Successes and failures of the first and of the second caller: after the second request,
    // then after the video on screen finished.
    std::array<int, 4> afterSecond;
    // These are running totals, not differences: {0, 1, 0, 0} followed by {0, 1, 1, 0} means that
    // the finished video added one success for the second caller.
    std::array<int, 4> afterFinish;
};

TEST_F(PlatformServicesTest, ARequestTheAdsServiceReplacesFailsOnceAndTheVideoAnswersTheNewOne) {
    using R = Tarnel::VideoResult;
    // In the first row the second request pushes out the first, which fails at once and gives {0,
    // 1, 0, 0}; Finished then goes to the second caller. In the offline row the second caller
    // fails by itself and Finished still reaches the first, giving {1, 0, 0, 1}. In the last row
    // Skipped has already failed the first caller, so the new request must not raise that counter
    // to 2.
    const ReplacedRow rows[] = {
        // The player closed the first video early and asked for another during the skip wait.
        {"replaced while waiting", std::nullopt, true, {0, 1, 0, 0}, {0, 1, 1, 0}},
        // An offline request never reached the service: the first one still waits for its video.
        {"second offline", std::nullopt, false, {0, 0, 0, 1}, {1, 0, 0, 1}},
        {"first already answered", R::Skipped, true, {0, 1, 0, 0}, {0, 1, 1, 0}},
    };
    for (const ReplacedRow& row : rows) {
        Revovavo::Instance().Reset();
        auto* ads = Engine::GameObject::Create("Ads")->AddComponent<AdsManagerDouble>();
        Revovavo::Instance().InitialiseAdsRevovavo(ads);
        // The reachability fake is shared by the rows and the offline row leaves it unreachable,
        // so it is set back each time.
        m_platform.reachability->reachability = Platform::Reachability::ViaCarrierDataNetwork;

        std::array<int, 4> outcomes{};
        Tarnel::ShowRewardAd(
            "skip_level", [&] { ++outcomes[0]; }, [&] { ++outcomes[1]; });
        if (row.firstResult) ads->FinishVideo(*row.firstResult);
        if (!row.secondReachable)
            m_platform.reachability->reachability = Platform::Reachability::NotReachable;
        Tarnel::ShowRewardAd(
            "multi_shot", [&] { ++outcomes[2]; }, [&] { ++outcomes[3]; });
        EXPECT_EQ(outcomes, row.afterSecond) << row.name;
        // The final report names no request; the counters show which caller was still waiting for
        // it.
        ads->FinishVideo(R::Finished);
        EXPECT_EQ(outcomes, row.afterFinish) << row.name;
        Engine::Object::DestroyImmediate(ads->gameObject());
    }
}

// This uses the real AdsManager instead of the double, initialised with null, so the refusal comes
// from its own code.
TEST_F(PlatformServicesTest, AnAdsManagerWithoutARewardedProviderFailsTheRequestOnce) {
    auto* ads = Engine::GameObject::Create("AdsManager")->AddComponent<TNAds::Ads::AdsManager>();
    ads->Initialise(nullptr);
    Revovavo::Instance().InitialiseAdsRevovavo(ads);
    // Without this check a failure further down could have some other cause than the manager being
    // unable to show a video.
    ASSERT_FALSE(ads->CanShowUserRequestedAd("skip_level"));
    int successes = 0, failures = 0;
    Tarnel::ShowRewardAd(
        "skip_level", [&] { ++successes; }, [&] { ++failures; });
    EXPECT_EQ(failures, 1);
    // Three seconds at sixty frames a second, enough for a late second answer to show up in the
    // counters.
    Step(180);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
}

// --- Vendor id -----------------------------------------------------------------------------

TEST_F(PlatformServicesTest, VendorIdIsTheHashOfTheDeviceIdSavedAtOnceAndFixedAfterwards) {
    StartUp();
    // The identifier is set after start-up and still ends up in the hash, so it is read at the
    // first request for the vendor id.
    m_platform.deviceId->id = "device-7";
    const std::string id = TNCore::Utils::VendorID::get();
    EXPECT_EQ(id, TNCore::Utils::Encryption::CalculateMD5Hash("device-7"));
    // An MD5 digest has 16 bytes, written as two hex digits each.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_FALSE(Engine::Preferences::Default().HasPendingChanges());  // on disk before any pause

    // With a different device id in place, an unchanged answer can only be the stored one; the
    // call count confirms that the bridge was not asked again.
    m_platform.deviceId->id = "another";
    EXPECT_EQ(TNCore::Utils::VendorID::get(), id);
    EXPECT_EQ(m_platform.deviceId->CountCalls("DeviceUniqueIdentifier"), 1);

    // A crash now (no pause, no quit) still finds the same id at the next run.
    Restart();
    StartUp();
    // The device still reports "another" here, so this id must have come from the data folder.
    EXPECT_EQ(TNCore::Utils::VendorID::get(), id);
}

TEST_F(PlatformServicesTest, VendorIdOfADeviceWithoutIdentifierCarriesThePackagePrefix) {
    StartUp();
    m_platform.deviceId->id = "n/a";
    const std::string id = TNCore::Utils::VendorID::get();
    const std::string prefix = TNCore::Utils::VendorID::PACKAGE_PREFIX;
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // id begins with the prefix.
    ASSERT_EQ(id.rfind(prefix, 0), 0u) << id;
    const std::string hash = id.substr(prefix.size());
    EXPECT_EQ(hash.size(), 32u);
    // Only the form of the hash is checked: 32 characters, all upper-case hex digits.
    EXPECT_EQ(hash.find_first_not_of("0123456789ABCDEF"), std::string::npos) << hash;
    EXPECT_EQ(TNCore::Utils::VendorID::get(), id);
}

// --- Local notifications -------------------------------------------------------------------

TEST_F(PlatformServicesTest, NotificationsAreCancelledAtStartScheduledOnPauseAndCancelledOnResume) {
    // Delays are in milliseconds and are cut down to whole seconds for the platform: 86400999
    // becomes 86400 and 1500 becomes 1. The second entry's keys get no text below, so it is
    // scheduled with the not-found marker instead of being dropped.
    std::vector<PushNotificationInfo> infos = {{86400999, "Push.Title", "Push.Body"},
                                               {1500, "Push.T2", "Push.B2"}};
    // The source hands out a pointer to the local list, so the list has to live through the pause
    // below.
    LocalPushNotification::SetInfoSource([&infos] { return &infos; });
    TextManagerDouble text(&m_calls);
    text.texts = {{"Push.Title", "Come back"}, {"Push.Body", "Your cannon waits"}};
    StartUp();
    Revovavo::Instance().InitialiseLocalisationRevovavo(&text);
    EXPECT_EQ(m_platform.localNotifications->Calls(), (std::vector<std::string>{"CancelAll"}));

    // The log is emptied before each step so that the next comparison sees that step's calls
    // alone.
    m_platform.localNotifications->ClearCalls();
    m_world->SendApplicationPause(true);
    EXPECT_EQ(m_platform.localNotifications->Calls(),
              (std::vector<std::string>{"Schedule(86400|Come back|Your cannon waits)",
                                        "Schedule(1|-KEY NOT FOUND-|-KEY NOT FOUND-)"}));
    EXPECT_TRUE(m_platform.localNotifications->requests.front().silent);

    m_platform.localNotifications->ClearCalls();
    m_world->SendApplicationPause(false);
    EXPECT_EQ(m_platform.localNotifications->Calls(), (std::vector<std::string>{"CancelAll"}));
    EXPECT_TRUE(m_platform.localNotifications->Scheduled().empty());
}

// No info source is set, so the pause has nothing to schedule. The direct call at the end still
// reaches the bridge, with 2999 ms cut to 2 seconds.
TEST_F(PlatformServicesTest, APauseWithoutASettingsDocumentSchedulesNothing) {
    StartUp();
    m_platform.localNotifications->ClearCalls();
    m_world->SendApplicationPause(true);
    m_world->SendApplicationQuit();  // notifications hear nothing at quit
    EXPECT_TRUE(m_platform.localNotifications->Calls().empty());
    Revovavo::Instance().Core()->CreateLocalPushNotification(2999, "t", "b", "key");
    EXPECT_EQ(m_platform.localNotifications->Calls(),
              (std::vector<std::string>{"Schedule(2|t|b)"}));
}

// --- Storage permission ------------------------------------------------------------------

TEST_F(PlatformServicesTest, ADeviceWithoutStoragePermissionIsAskedOnceEvenWhenTheUserRefuses) {
    m_platform.permissions->grantOnRequest = false;
    StartUp();
    // The mark records that the question was asked, not its answer, so it is 1 although the
    // request was refused.
    EXPECT_EQ(Engine::Preferences::Default().GetInt(Bootstrap::PERMISSIONS_ASKED_KEY, 0), 1);
    EXPECT_EQ(m_platform.permissions->CountCalls(
                  "RequestPermission(android.permission.WRITE_EXTERNAL_STORAGE)"),
              1);
    Engine::Preferences::Default().Save();

    Restart();
    StartUp();
    // Still 1 after two runs: the second start finds the saved mark and stops before it tests the
    // device, which is why HasStoragePermission was called once as well.
    EXPECT_EQ(m_platform.permissions->CountCalls("RequestPermission"), 1);
    EXPECT_EQ(m_platform.deviceSettings->CountCalls("HasStoragePermission"), 1);
}

TEST_F(PlatformServicesTest, ADeviceThatHoldsStoragePermissionIsTestedAgainAtEachStart) {
    m_platform.deviceSettings->storagePermission = true;
    StartUp();
    Engine::Preferences::Default().Save();
    Restart();
    StartUp();
    // A device that already holds the permission leaves no mark, so nothing cuts the check short
    // at the next start and the count reaches 2.
    EXPECT_FALSE(Engine::Preferences::Default().HasKey(Bootstrap::PERMISSIONS_ASKED_KEY));
    EXPECT_EQ(m_platform.deviceSettings->CountCalls("HasStoragePermission"), 2);
    EXPECT_EQ(m_platform.permissions->CountCalls("RequestPermission"), 0);
}

TEST_F(PlatformServicesTest, APermissionThePlatformAlreadyGrantedIsNotRequested) {
    // The grant is known to the permission bridge while the device settings fake is left as it
    // was. Start-up still sets the mark but skips the request.
    m_platform.permissions->granted.insert(Platform::Permission::WRITE_EXTERNAL_STORAGE);
    StartUp();
    EXPECT_EQ(Engine::Preferences::Default().GetInt(Bootstrap::PERMISSIONS_ASKED_KEY, 0), 1);
    EXPECT_EQ(m_platform.permissions->CountCalls("RequestPermission"), 0);
}

// --- Device settings and application messages -----------------------------------------------

TEST_F(PlatformServicesTest, DeviceLanguageAndRegionComeFromTheDeviceBridgeNormalised) {
    m_platform.deviceSettings->languageTag = "zh-Hant-HK";
    m_platform.deviceSettings->country = "HK";
    StartUp();
    // The script part of the tag is kept, the region part is dropped and the hyphen becomes an
    // underscore: zh-Hant-HK gives zh_Hant.
    EXPECT_EQ(Revovavo::Instance().Core()->DeviceGetLanguageCode(), "zh_Hant");
    EXPECT_EQ(Revovavo::Instance().Core()->DeviceGetRegion(), "HK");
    // Once the manager's object is gone, the language query must answer with an empty string and
    // not reach into the destroyed component.
    Engine::Object::DestroyImmediate(Bootstrap::Instance()->DeviceSettingsManager()->gameObject());
    EXPECT_EQ(Revovavo::Instance().Core()->DeviceGetLanguageCode(), "");
}

TEST_F(PlatformServicesTest, TheRelayStartsTheNativeSideAndAMemoryWarningReachesStartUp) {
    StartUp();
    // The receiver has to be set before the native side starts, or a message sent right at the
    // start would find nobody to take it.
    EXPECT_EQ(m_platform.applicationMessages->Calls(),
              (std::vector<std::string>{"SetReceiver", "Start"}));
    std::vector<std::string> tokens;
    TNCore::Utils::AppDelegateLoudspeaker::RegisteredForRemoteNotifications().Add(
        Engine::HandlerKey(&tokens), [&](const std::string& token) { tokens.push_back(token); });
    EXPECT_TRUE(m_platform.applicationMessages->Deliver(
        Platform::AppMessage::REGISTERED_FOR_REMOTE_NOTIFICATIONS, "token-1"));
    // For the memory warning only the delivery is checked; the token list must still hold its
    // single entry afterwards.
    EXPECT_TRUE(m_platform.applicationMessages->Deliver(Platform::AppMessage::MEMORY_WARNING));
    EXPECT_EQ(tokens, (std::vector<std::string>{"token-1"}));
}

}  // namespace
}  // namespace CoreTest
