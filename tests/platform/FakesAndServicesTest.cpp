// The registry and the recording fakes other folders' tests rely on: each fake records what it
// was asked and answers as scripted; FakePlatform installs and removes them all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/scene/GameObject.h"
#include "platform/Services.h"
#include "support/platform/FakePlatform.h"

using namespace Platform;
using Lines = std::vector<std::string>;

namespace {

// Checks the service registry, the recording fakes and the desktop installer against each other.
// The fixture-based tests share a FakePlatform member that fills the registry before the test body
// runs, so a fake can be reached through m_fakes or Services::Get as the same object. A test
// scripts a fake by setting its public fields, makes calls, then compares Calls() with exact
// strings, so argument formatting and call order are part of what is checked. Answers that arrive
// later need a push from the test: AnswerPending, CompleteInit, Flush or a frame from Step. The
// registry is shared through static calls, so tests that fill it directly finish with
// Services::Reset.
TEST(PlatformServicesTest, InstallGetAndResetAndNoneWhenNothingIsInstalled) {
    // The registry outlives a single test, so whatever an earlier test in the same process left
    // behind is cleared before the empty state is checked.
    Services::Reset();
    EXPECT_EQ(Services::Get<ILinkOpener>(), nullptr);
    auto opener = std::make_shared<PlatformFakes::FakeLinkOpener>();
    Services::Install<ILinkOpener>(opener);
    // Comparing raw pointers shows that the registry hands back the very object installed.
    EXPECT_EQ(Services::Get<ILinkOpener>().get(), opener.get());
    // Interfaces are looked up separately: installing a link opener leaves haptics empty.
    EXPECT_EQ(Services::Get<IHaptics>(), nullptr);
    // Installing null takes one service out without touching the rest. The local shared_ptr keeps
    // the opener alive, so the same object can be installed again below.
    Services::Install<ILinkOpener>(nullptr);
    EXPECT_EQ(Services::Get<ILinkOpener>(), nullptr);
    Services::Install<ILinkOpener>(opener);
    Services::Reset();
    EXPECT_EQ(Services::Get<ILinkOpener>(), nullptr);
}

class PlatformFakesTest : public PlatformTest::WorldFixture {
protected:
    // Built with the fixture object, so the fakes are installed before SetUp creates the World,
    // and destroyed only after TearDown has dropped that World.
    PlatformFakes::FakePlatform m_fakes;
};

TEST_F(PlatformFakesTest, FakePlatformInstallsEveryBridgeAndRemovesThemAtTheEnd) {
    EXPECT_EQ(Services::Get<IDeviceSettings>().get(), m_fakes.deviceSettings.get());
    EXPECT_EQ(Services::Get<IAdMediation>().get(), m_fakes.adMediation.get());
    EXPECT_EQ(Services::Get<ISocialSdk>().get(), m_fakes.social.get());
    {
        // A second FakePlatform takes over the registry while the fixture's own one is still
        // alive.
        PlatformFakes::FakePlatform inner;
        EXPECT_EQ(Services::Get<ICredentialStore>().get(), inner.credentialStore.get());
    }
    // Destroying the inner platform empties the slot and does not bring back the outer fake. From
    // here m_fakes.credentialStore can be reached directly but no longer through Services::Get.
    EXPECT_EQ(Services::Get<ICredentialStore>(), nullptr);
}

TEST_F(PlatformFakesTest, DeviceFakesRecordWhatTheyWereAskedAndAnswerAsScripted) {
    auto& device = *m_fakes.deviceSettings;
    device.languageTag = "zh-Hant-TW";
    // Reading through the registry shows that a field set on the fake is what a caller of the
    // interface gets. This read is also the first entry expected in Calls() below.
    EXPECT_EQ(Services::Get<IDeviceSettings>()->LanguageTag(), "zh-Hant-TW");
    device.RequestStoragePermission("T", "B", "OK");
    // Arguments are joined with a bar in the order they were passed. Setting languageTag leaves no
    // entry, since only interface calls are recorded.
    EXPECT_EQ(device.Calls(), (Lines{"LanguageTag", "RequestStoragePermission(T|B|OK)"}));

    m_fakes.networkSettings->airplaneMode = true;
    EXPECT_TRUE(m_fakes.networkSettings->IsAirplaneModeOn());
    EXPECT_EQ(m_fakes.networkSettings->Calls(), Lines{"IsAirplaneModeOn"});
    m_fakes.reachability->reachability = Reachability::NotReachable;
    EXPECT_EQ(m_fakes.reachability->InternetReachability(), Reachability::NotReachable);
    EXPECT_EQ(m_fakes.reachability->CountCalls("InternetReachability"), 1);

    m_fakes.haptics->Perform(HapticFeedback::VirtualKey);
    EXPECT_EQ(m_fakes.haptics->Calls(), Lines{"Perform(VirtualKey)"});

    EXPECT_EQ(m_fakes.deviceId->DeviceUniqueIdentifier(), "fake-device-0001");
    EXPECT_EQ(m_fakes.deviceId->Calls(), Lines{"DeviceUniqueIdentifier"});
    // 4ull << 30 is 4 * 1,073,741,824 = 4,294,967,296 bytes. The ull suffix matters because that
    // value does not fit in 32 bits.
    EXPECT_EQ(m_fakes.memoryInfo->Query().systemTotalBytes, 4ull << 30);
    EXPECT_EQ(m_fakes.memoryInfo->Calls(), Lines{"Query"});
}

TEST_F(PlatformFakesTest, MessagesPermissionsAndAdvertisingIdAreDrivenByTheTest) {
    std::vector<std::string> got;
    auto& messages = *m_fakes.applicationMessages;
    // With no receiver set there is nobody to deliver to, so Deliver reports false. It is the
    // test's own control and adds nothing to Calls(), which later starts at SetReceiver.
    EXPECT_FALSE(messages.Deliver(AppMessage::MEMORY_WARNING));
    // Message and argument are joined without a separator, so the expected line is the message
    // name directly followed by "token".
    messages.SetReceiver([&](const std::string& m, const std::string& a) { got.push_back(m + a); });
    messages.Start();
    EXPECT_TRUE(messages.Deliver(AppMessage::REGISTERED_FOR_REMOTE_NOTIFICATIONS, "token"));
    EXPECT_EQ(got, Lines{std::string(AppMessage::REGISTERED_FOR_REMOTE_NOTIFICATIONS) + "token"});
    EXPECT_EQ(messages.Calls(), (Lines{"SetReceiver", "Start"}));

    auto& permissions = *m_fakes.permissions;
    // Holding requests splits asking from answering, which lets the test look at the state in
    // between. The refusal is scripted beforehand and given out by AnswerPending.
    permissions.holdRequests = true;
    permissions.grantOnRequest = false;
    std::optional<bool> answer;
    permissions.RequestPermission(Permission::WRITE_EXTERNAL_STORAGE, [&](bool g) { answer = g; });
    EXPECT_FALSE(answer.has_value());
    permissions.AnswerPending();
    // An empty optional does not equal false, so this passes only if the callback ran and reported
    // a refusal.
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(permissions.HasPermission(Permission::WRITE_EXTERNAL_STORAGE));
    EXPECT_EQ(permissions.Calls(),
              (Lines{std::string("RequestPermission(") + Permission::WRITE_EXTERNAL_STORAGE + ")",
                     std::string("HasPermission(") + Permission::WRITE_EXTERNAL_STORAGE + ")"}));

    auto& ad = *m_fakes.advertisingId;
    std::string id;
    // Starts as true, the opposite of the scripted answer, so that the later false can only come
    // from the callback.
    bool tracking = true;
    ad.trackingEnabled = false;
    ad.RequestAdvertisingId(
        [&](const std::string& i, bool t, const std::string&) { id = i, tracking = t; });
    // The request returns before it is answered; id stays empty until AnswerPending runs the
    // callback.
    EXPECT_EQ(id, "");
    ad.AnswerPending();
    // Disabled tracking changes only the flag: the fake still passes its id along.
    EXPECT_EQ(id, ad.id);
    EXPECT_FALSE(tracking);
    EXPECT_EQ(ad.Calls(), Lines{"RequestAdvertisingId"});
}

TEST_F(PlatformFakesTest, NotificationsLinksAndCredentialsRecordTheirCalls) {
    auto& notes = *m_fakes.localNotifications;
    // The first id handed out is 1, which the "Cancel(1)" entry below confirms.
    const int id = notes.Schedule({90, "Title", "Body"});
    notes.Cancel(id);
    notes.failSchedule = true;
    // A scripted failure returns -1, yet the attempt is still recorded with its arguments.
    EXPECT_EQ(notes.Schedule({1, "x", "y"}), -1);
    notes.CancelAll();
    EXPECT_EQ(notes.Calls(),
              (Lines{"Schedule(90|Title|Body)", "Cancel(1)", "Schedule(1|x|y)", "CancelAll"}));

    auto& links = *m_fakes.linkOpener;
    EXPECT_TRUE(links.OpenURL("https://example.org"));
    EXPECT_FALSE(links.OpenURL("file:///etc/passwd"));
    // The fake filters links itself. A refused link is missing from opened but still counts as a
    // call, hence one opened link and two calls.
    EXPECT_EQ(links.opened, Lines{"https://example.org"});
    EXPECT_EQ(links.CountCalls("OpenURL"), 2);

    auto& store = *m_fakes.credentialStore;
    EXPECT_TRUE(store.Set("authCreationKey", "secret-value"));
    EXPECT_EQ(store.Get("authCreationKey"), "secret-value");
    // Neither Set nor Get may leave the stored value in the call record, because records end up in
    // test output.
    for (const auto& call : store.Calls()) EXPECT_EQ(call.find("secret-value"), std::string::npos);
}

TEST_F(PlatformFakesTest, AdMediationFakeFollowsItsScriptAndCallsBackOnlyFromFrames) {
    auto& ads = *m_fakes.adMediation;
    std::vector<std::string> seen;
    // One key, made from the address of seen, identifies this test as the owner of all the
    // handlers added below.
    auto key = Engine::HandlerKey(&seen);
    ads.Callbacks().InterstitialAdReady.Add(key, [&] { seen.push_back("Ready"); });
    ads.Callbacks().InterstitialAdLoadFailed.Add(
        key, [&](const AdError& e) { seen.push_back("LoadFailed " + e.description); });
    ads.Callbacks().RewardedVideoAdShowFailed.Add(
        key, [&](const AdError& e) { seen.push_back("ShowFailed " + std::to_string(e.code)); });
    ads.Callbacks().RewardedVideoAdRewarded.Add(
        key, [&](const AdPlacementInfo& p) { seen.push_back("Rewarded " + p.placementName); });
    ads.Callbacks().RewardedVideoAdClosed.Add(key, [&] { seen.push_back("Closed"); });

    ads.AttachEventReceiver(Engine::GameObject::Create("AdsManager"));
    ads.Init("85460dcd", {AdUnit::Interstitial, AdUnit::RewardedVideo});
    ads.LoadInterstitial();
    // Loading only queues the callback. Nothing may reach a handler from inside the call itself;
    // the next frame delivers it.
    EXPECT_TRUE(seen.empty());
    Step();
    EXPECT_EQ(seen, Lines{"Ready"});
    // Scripts the next load to find no ad. The ready flag is cleared too, so that nothing from the
    // first load counts as available.
    ads.interstitialFill = false;
    ads.interstitialReady = false;
    ads.LoadInterstitial();
    ads.rewardedShowError = AdError{AdErrorCode::NO_INTERNET, "offline"};
    ads.ShowRewardedVideo("Revive");
    // The error is an optional that stays set until reset, so it is cleared before the second
    // show, which is meant to play.
    ads.rewardedShowError.reset();
    ads.SetRewardedAvailable(true);
    ads.ShowRewardedVideo("Revive");
    // Finishing with true queues the reward and then the close, in that order.
    ads.FinishRewarded(true);
    ads.LoadBanner(BannerSize::Large, BannerPosition::Top, std::nullopt);
    ads.SetConsent(true);
    Step();
    // One frame delivers the whole queue in the order the events arose. The handler for a failed
    // show writes only the code, so NO_INTERNET appears as 520 and the text "offline" does not.
    EXPECT_EQ(seen, (Lines{"Ready", "LoadFailed No fill", "ShowFailed 520", "Rewarded Revive",
                           "Closed"}));
    // The test's own controls, SetRewardedAvailable and FinishRewarded, are not listed; only
    // interface calls are. An absent banner placement is written as "none".
    EXPECT_EQ(
        ads.Calls(),
        (Lines{"AttachEventReceiver(AdsManager)", "Init(85460dcd|Interstitial,RewardedVideo)",
               "LoadInterstitial", "LoadInterstitial", "ShowRewardedVideo(Revive)",
               "ShowRewardedVideo(Revive)", "LoadBanner(Large|Top|none)", "SetConsent(true)"}));
    // With frame delivery off, three frames leave the callback queued and only Flush releases it.
    // The last line seen was "Closed", so finding "LoadFailed No fill" at the end proves a new
    // delivery; interstitialFill is still false from above.
    ads.deliverOnFrames = false;
    ads.LoadInterstitial();
    Step(3);
    EXPECT_EQ(ads.QueuedCallbacks(), 1u);
    ads.Flush();
    EXPECT_EQ(seen.back(), "LoadFailed No fill");
}

TEST_F(PlatformFakesTest, AnalyticsFakesRecordTheirCalls) {
    auto& ga = *m_fakes.gameAnalytics;
    ga.Initialize();
    // A score of 0 is not the same as no score: this call is recorded with "score=0", the next one
    // without a score part.
    ga.AddProgressionEvent(ProgressionStatus::Complete, "Level_4", "Stage_0", "Level_Progress", 0);
    ga.AddProgressionEvent(ProgressionStatus::Start, "Level_5", "Stage_0", "Level_Progress");
    EXPECT_EQ(
        ga.Calls(),
        (Lines{"Initialize", "AddProgressionEvent(Complete|Level_4|Stage_0|Level_Progress|score=0)",
               "AddProgressionEvent(Start|Level_5|Stage_0|Level_Progress)"}));
    auto& attribution = *m_fakes.attribution;
    attribution.GetInstance("KEY");
    attribution.Connect();
    EXPECT_EQ(attribution.Calls(), (Lines{"GetInstance", "Connect"}));
    // The key is kept in its own field, while the recorded call reads just "GetInstance".
    EXPECT_EQ(attribution.apiKey, "KEY");

    auto& social = *m_fakes.social;
    int completed = 0;
    social.Init([&] { ++completed; });
    // Sent before CompleteInit, this event is dropped: it raises droppedEvents and stays out of
    // events, but Calls() still lists it.
    social.LogAppEvent("early", std::nullopt, std::nullopt);
    social.CompleteInit();
    social.LogAppEvent("late", std::nullopt, SdkParameters{{"level", std::int64_t{3}}});
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(social.droppedEvents, 1);
    ASSERT_EQ(social.events.size(), 1u);
    EXPECT_EQ(social.events[0].name, "late");
    EXPECT_EQ(social.Calls(),
              (Lines{"Init", "LogAppEvent(early)", "LogAppEvent(late|1 parameters)"}));
}

}  // namespace

#include "platform/desktop/DesktopServices.h"

namespace {

// Looks up each interface after one install call, so a bridge left out of InstallDesktopServices
// shows up as a null here.
TEST(DesktopServicesTest, InstallsABridgeForEveryInterface) {
    PlatformTest::TempFolder data;
    Platform::InstallDesktopServices(data.Path());
    EXPECT_NE(Services::Get<IDeviceSettings>(), nullptr);
    EXPECT_NE(Services::Get<INetworkSettings>(), nullptr);
    EXPECT_NE(Services::Get<IReachability>(), nullptr);
    EXPECT_NE(Services::Get<IApplicationMessages>(), nullptr);
    EXPECT_NE(Services::Get<IPermissions>(), nullptr);
    EXPECT_NE(Services::Get<IHaptics>(), nullptr);
    EXPECT_NE(Services::Get<ILocalNotifications>(), nullptr);
    EXPECT_NE(Services::Get<IDeviceId>(), nullptr);
    EXPECT_NE(Services::Get<IAdvertisingId>(), nullptr);
    EXPECT_NE(Services::Get<ILinkOpener>(), nullptr);
    EXPECT_NE(Services::Get<ICredentialStore>(), nullptr);
    EXPECT_NE(Services::Get<IMemoryInfo>(), nullptr);
    EXPECT_NE(Services::Get<IAdMediation>(), nullptr);
    EXPECT_NE(Services::Get<IGameAnalyticsSdk>(), nullptr);
    EXPECT_NE(Services::Get<IAttributionSdk>(), nullptr);
    EXPECT_NE(Services::Get<ISocialSdk>(), nullptr);
    // One write through the registry shows that the folder given to the installer is the one used
    // and that the credential file exists as soon as Set returns.
    Services::Get<ICredentialStore>()->Set("k", "v");
    EXPECT_TRUE(std::filesystem::exists(data / "credentials.bin"));
    // Drops the registry's bridges while the temporary folder object still exists, and leaves an
    // empty registry for the next test.
    Services::Reset();
}

}  // namespace
