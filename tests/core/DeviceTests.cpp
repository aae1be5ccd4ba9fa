// Device settings (language normalisation, keyboards, base answers), application messages and
// the version helpers.

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Device/AndroidDeviceSettings.h"
#include "core/Device/AppDelegateLoudspeaker.h"
#include "core/Device/DeviceSettingsManager.h"
#include "core/Utils/Application.h"
#include "engine/scene/GameObject.h"

namespace CoreTest {
namespace {

using TNCore::Utils::AndroidDeviceSettings;
using TNCore::Utils::AppDelegateLoudspeaker;
using TNCore::Utils::Application;
using TNCore::Utils::DeviceSettings;

class DeviceTest : public CoreFixture {};

TEST_F(DeviceTest, LanguageTagsNormaliseToLanguageAndRegion) {
    // The rows fix these rules: hyphens become underscores and at most two parts are kept, so
    // "sr-Latn-RS" gives "sr_Latn". Chinese is reduced to its script, with Hant found in either
    // position and Hans used when no script is named. An empty region survives, so "en-" gives
    // "en_".
    const std::pair<const char*, const char*> rows[] = {
        {"en-GB", "en_GB"},
        {"pt-BR", "pt_BR"},
        {"de", "de"},
        {"fr", "fr"},
        {"sr-Latn-RS", "sr_Latn"},
        {"zh-Hant-TW", "zh_Hant"},
        {"zh-TW-Hant", "zh_Hant"},
        {"zh-CN", "zh_Hans"},
        {"zh", "zh_Hans"},
        {"zh-Hans-CN", "zh_Hans"},
        {"", ""},
        {"en-", "en_"},
    };
    for (const auto& [tag, expected] : rows) {
        EXPECT_EQ(AndroidDeviceSettings::NormaliseLanguageCode(tag), expected) << tag;
    }
}

TEST_F(DeviceTest, KeyboardsKeepKnownCulturesWithTheirDisplayNames) {
    // Both separators are accepted and the result uses a hyphen. The empty entry and the unknown
    // "xx_YY" are dropped, while "es_NG" is kept with the bare region code in its name because no
    // country name is found for it. Input order is preserved.
    auto keyboards = AndroidDeviceSettings::KeyboardsFromLanguages(
        {"en_GB", "", "xx_YY", "fr", "de-CH", "es_NG"});
    EXPECT_EQ(keyboards, (std::vector<DeviceSettings::InstalledKeyboard>{
                             {"en-GB", "English (United Kingdom)"},
                             {"fr", "French"},
                             {"de-CH", "German (Switzerland)"},
                             {"es-NG", "Spanish (NG)"},
                         }));
}

TEST_F(DeviceTest, TheBaseSettingsGiveTheFixedAnswers) {
    DeviceSettings base;
    EXPECT_EQ(base.GetLanguageCode(), "en_GB");
    EXPECT_EQ(base.GetRegion(), "");
    EXPECT_FALSE(base.HasStoragePermission());
    EXPECT_EQ(base.OSVersionNumberAsFloat(), 0.f);
    EXPECT_EQ(base.ShortOSVersionNumber(), "");
    // The base answer writes its code with an underscore, unlike the hyphenated codes of the
    // Android list, so code that compares them must allow for both.
    EXPECT_EQ(base.GetKeyboards(),
              (std::vector<DeviceSettings::InstalledKeyboard>{{"en_GB", "English"}}));

    std::vector<std::string> codes;
    // The address of the local vector serves as the identity of this subscription.
    DeviceSettings::RecievedCountryCode().Add(
        Engine::HandlerKey(&codes), [&](const std::string& code) { codes.push_back(code); });
    // The base class answers before the call returns, so no frame has to pass before the check.
    base.RequestProductLocale("product");
    EXPECT_EQ(codes, (std::vector<std::string>{"GB"}));

    auto* manager = Engine::GameObject::Create("DeviceSettingsManager")
                        ->AddComponent<TNCore::Utils::DeviceSettingsManager>();
    // The manager's callback raises the same event as the base settings, so one subscription hears
    // both sources and the codes add up in order.
    manager->_OnProductLocaleFetched("DE");
    EXPECT_EQ(codes, (std::vector<std::string>{"GB", "DE"}));
}

TEST_F(DeviceTest, EachApplicationMessageRaisesItsEventWithItsArgument) {
    auto* relay = Engine::GameObject::Create(AppDelegateLoudspeaker::OBJECT_NAME)
                      ->AddComponent<AppDelegateLoudspeaker>();
    std::vector<std::string> heard;
    // The four subscriptions share one address, so the number in the key is what tells them apart.
    AppDelegateLoudspeaker::RegisteredForRemoteNotifications().Add(
        Engine::HandlerKey(&heard, 1),
        [&](const std::string& token) { heard.push_back("token " + token); });
    AppDelegateLoudspeaker::OpenURL().Add(
        Engine::HandlerKey(&heard, 2),
        [&](const std::string& url) { heard.push_back("url " + url); });
    AppDelegateLoudspeaker::ApplicationWillResignActive().Add(Engine::HandlerKey(&heard, 3),
                                                              [&] { heard.push_back("resign"); });
    AppDelegateLoudspeaker::ApplicationReadyToRecieveMessages().Add(
        Engine::HandlerKey(&heard, 4), [&] { heard.push_back("ready"); });

    // This raises the ready event by itself, without a message, which is why "ready" comes first
    // in the expected list.
    relay->SetReadyForMessages();
    // The accented letter checks that text beyond ASCII reaches the listener unchanged.
    EXPECT_TRUE(relay->ReceiveMessage(
        "_BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification", "t0k3n é"));
    EXPECT_TRUE(
        relay->ReceiveMessage("_BroadcastUIApplicationDidOpenURL", "https://x.example/a?b=c"));
    EXPECT_TRUE(relay->ReceiveMessage("_BroadcastUIApplicationWillResignActiveNotification", ""));
    // Kinds nobody listens to, and names the relay does not know, are dropped.
    EXPECT_TRUE(relay->ReceiveMessage("_BroadcastUIApplicationWillTerminateNotification", ""));
    // The result tells whether the name is known, not whether anyone listened: the terminate
    // message above has no listener and still gives true.
    EXPECT_FALSE(relay->ReceiveMessage("_Unknown", "x"));
    EXPECT_EQ(heard, (std::vector<std::string>{"ready", "token t0k3n é",
                                               "url https://x.example/a?b=c", "resign"}));
}

TEST_F(DeviceTest, VersionWithADepthIsCutOrPadded) {
    EXPECT_EQ(Application::GetApplicationVersion(), "1.2.1.1101");
    // Depth is the number of parts wanted. Anything below 1 is treated as 1, so -3 and 0 both give
    // "1". A depth beyond the four real parts is filled with zeros, so 6 adds ".0.0".
    const std::pair<int, const char*> rows[] = {
        {-3, "1"}, {0, "1"}, {1, "1"}, {2, "1.2"}, {4, "1.2.1.1101"}, {6, "1.2.1.1101.0.0"},
    };
    for (const auto& [depth, expected] : rows)
        EXPECT_EQ(Application::GetApplicationVersion(depth), expected) << depth;
}

TEST_F(DeviceTest, PrecedesVersionComparesPartsAsNumbersAndNeverReadsPastAShortVersion) {
    struct Row {
        const char* version;
        const char* other;
        bool precedes;
    };
    // Parts compare as numbers, so 1.9 precedes 1.10 because 9 < 10, where a text comparison would
    // say the opposite. A missing part counts as 0: "1.2" equals "1.2.0" but precedes "1.2.1". A
    // part that is not a number ranks below 1, so "1.x" precedes "1.1". Equal versions give false
    // in either order.
    const Row rows[] = {
        {"1.2.1", "1.2.2", true}, {"1.2.2", "1.2.1", false}, {"1.2.1", "1.2.1", false},
        {"1.10", "1.9", false},   {"1.9", "1.10", true},     {"1.2.1.5", "1.2", false},
        {"1.2", "1.2.1", true},   {"1.2", "1.2.0", false},   {"1", "2.0.0.0", true},
        {"", "1", true},          {"1.x", "1.1", true},      {"1.1", "1.x", false},
    };
    for (const Row& row : rows) {
        // EXPECT lets the remaining rows run after a failure, and the streamed pair names the row
        // that failed.
        EXPECT_EQ(Application::PrecedesVersion(row.version, row.other), row.precedes)
            << row.version << " vs " << row.other;
    }
}

}  // namespace
}  // namespace CoreTest
