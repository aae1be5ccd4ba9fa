// Desktop device bridges: locale, radios, interfaces, application messages, permissions,
// haptics, memory and the device id.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/io/Files.h"
#include "platform/desktop/DesktopApplicationMessages.h"
#include "platform/desktop/DesktopDeviceId.h"
#include "platform/desktop/DesktopDeviceSettings.h"
#include "platform/desktop/DesktopHaptics.h"
#include "platform/desktop/DesktopMemoryInfo.h"
#include "platform/desktop/DesktopNetworkSettings.h"
#include "platform/desktop/DesktopPermissions.h"
#include "platform/desktop/DesktopReachability.h"

using namespace Platform;

namespace {

// --- Device settings ------------------------------------------------------------------------

TEST(DesktopDeviceSettingsTest, LocaleNamesBecomeLanguageTagsAndCountries) {
    // A missing tag means the name holds no usable language. A country is never missing, just
    // empty, as in "de".
    struct Case {
        const char* locale;
        std::optional<std::string> tag;
        const char* country;
    };
    // The encoding after the dot is dropped, and so is "@euro", but "@latin" names a script:
    // "sr_RS@latin" gives sr-Latn-RS. Chinese always gets a script, Hant for TW and HK and Hans
    // for CN or no country. Letter case is normalised, and names that are not a language, such as
    // "C", a path or a single letter, give no tag.
    const Case cases[] = {
        {"en_GB.UTF-8", "en-GB", "GB"},
        {"pt_BR", "pt-BR", "BR"},
        {"de", "de", ""},
        {"fr_FR@euro", "fr-FR", "FR"},
        {"zh_TW.UTF-8", "zh-Hant-TW", "TW"},
        {"zh_HK", "zh-Hant-HK", "HK"},
        {"zh_CN.GB18030", "zh-Hans-CN", "CN"},
        {"zh", "zh-Hans", ""},
        {"sr_RS@latin", "sr-Latn-RS", "RS"},
        {"EN_us", "en-US", "US"},
        {"C", std::nullopt, ""},
        {"C.UTF-8", std::nullopt, ""},
        {"POSIX", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"../../etc", std::nullopt, ""},
        {"e", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopDeviceSettings::TagFromLocale(c.locale), c.tag) << c.locale;
        EXPECT_EQ(DesktopDeviceSettings::CountryFromLocale(c.locale), c.country) << c.locale;
    }
}

// An environment the test holds: a variable reads as the map has it when it is asked.
DesktopDeviceSettings::EnvLookup LookupIn(const std::map<std::string, std::string>& env) {
    // The map is captured by reference, so it must outlive the settings object that holds this
    // lookup, and later edits to it are seen.
    return [&env](const char* name) -> std::optional<std::string> {
        auto it = env.find(name);
        // Unset and set-but-empty are different answers; the region test below depends on the
        // difference.
        if (it == env.end()) return std::nullopt;
        return it->second;
    };
}

TEST(DesktopDeviceSettingsTest, LcAllThenLcMessagesThenLangDecideAndCMeansTheDefault) {
    std::map<std::string, std::string> env;
    PlatformTest::TempFolder data;
    // Built once while the map is empty. Every change below shows up in the next call, so the
    // settings must read the variables when asked and not keep them from construction.
    DesktopDeviceSettings settings(data.Path(), LookupIn(env));
    EXPECT_EQ(settings.LanguageTag(), "en-GB");
    // The default language brings no country: en-GB is reported while the country stays empty.
    EXPECT_EQ(settings.Country(), "");
    env["LANG"] = "de_AT.UTF-8";
    EXPECT_EQ(settings.LanguageTag(), "de-AT");
    // LANG is still set to German here, so Italian proves the precedence and not just the reading
    // of another variable.
    env["LC_MESSAGES"] = "it_IT.UTF-8";
    EXPECT_EQ(settings.LanguageTag(), "it-IT");
    env["LC_ALL"] = "es_MX";
    EXPECT_EQ(settings.LanguageTag(), "es-MX");
    EXPECT_EQ(settings.Country(), "MX");
    // A single entry that follows the language in use.
    EXPECT_EQ(settings.KeyboardLanguages(), (std::vector<std::string>{"es-MX"}));
    // LC_ALL still decides although it names no language: the result is the default, not the
    // Italian of LC_MESSAGES or the German of LANG.
    env["LC_ALL"] = "C";
    EXPECT_EQ(settings.LanguageTag(), "en-GB");
}

TEST(DesktopDeviceSettingsTest, TheRegionVariableOverridesTheLocalesCountry) {
    struct Row {
        std::optional<std::string> region;
        std::string country;
    };
    // Only an unset variable falls back to AT from the locale. A set one must be two letters, so
    // "us" becomes US, while "", "D" and "de_DE" give no country at all instead of the locale's.
    const std::vector<Row> rows = {
        {std::nullopt, "AT"}, {"us", "US"}, {"DE", "DE"}, {"", ""}, {"D", ""},
        {"de_DE", ""},        {"../x", ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.region.value_or("unset"));
        // A fresh map for each row, so that the region of the row before cannot leak into the
        // unset case.
        std::map<std::string, std::string> env = {{"LANG", "de_AT.UTF-8"}};
        if (row.region) env[DesktopDeviceSettings::REGION_VARIABLE] = *row.region;
        PlatformTest::TempFolder data;
        DesktopDeviceSettings settings(data.Path(), LookupIn(env));
        EXPECT_EQ(settings.Country(), row.country);
        EXPECT_EQ(settings.LanguageTag(), "de-AT") << "the language stays the locale's";
    }
}

TEST(DesktopDeviceSettingsTest, StoragePermissionMeansTheDataFolderIsWritable) {
    PlatformTest::TempFolder data;
    EXPECT_TRUE(DesktopDeviceSettings(data.Path()).HasStoragePermission());
    // Nothing creates this subfolder, and asking must not create it either: the permissions check
    // below expects it still to be absent.
    EXPECT_FALSE(DesktopDeviceSettings(data / "absent").HasStoragePermission());
    DesktopPermissions permissions(data.Path());
    EXPECT_TRUE(permissions.HasPermission(Permission::WRITE_EXTERNAL_STORAGE));
    EXPECT_FALSE(
        DesktopPermissions(data / "absent").HasPermission(Permission::WRITE_EXTERNAL_STORAGE));
}

TEST(DesktopPermissionsTest, KnownPermissionsAreGrantedAndUnknownOnesDeniedAndReported) {
    // Capturing starts before the request, so the warning about the unknown permission is caught.
    PlatformTest::LogCapture log;
    PlatformTest::TempFolder data;
    DesktopPermissions permissions(data.Path());
    EXPECT_TRUE(permissions.HasPermission(Permission::POST_NOTIFICATIONS));
    EXPECT_TRUE(permissions.HasPermission(Permission::VIBRATE));
    // Empty until the callback runs, which keeps "never answered" apart from "denied". It is
    // checked right after the call, so the answer has to come before RequestPermission returns.
    std::optional<bool> answer;
    permissions.RequestPermission("android.permission.CAMERA",
                                  [&](bool granted) { answer = granted; });
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(log.Warnings().empty());
    // The answer still holds false from the refusal, so true can only come from this second
    // callback.
    permissions.RequestPermission(Permission::WRITE_EXTERNAL_STORAGE,
                                  [&](bool granted) { answer = granted; });
    EXPECT_EQ(answer, true);
}

// --- Airplane mode and reachability -------------------------------------------------------

TEST(DesktopNetworkSettingsTest, AirplaneModeMeansEveryRadioIsBlocked) {
    struct Radio {
        const char* soft;
        const char* hard;
    };
    struct Case {
        const char* what;
        std::vector<Radio> radios;
        bool airplane;
    };
    // Two rules meet here. A radio counts as blocked if either its soft or its hard flag is 1, and
    // airplane mode needs at least one radio with none left unblocked, so Wi-Fi off with Bluetooth
    // on is not enough, and neither is having no radios.
    const Case cases[] = {
        {"no radios", {}, false},
        {"one radio on", {{"0", "0"}}, false},
        {"one radio soft-blocked", {{"1", "0"}}, true},
        {"one radio switched off", {{"0", "1"}}, true},
        {"wifi off, bluetooth on", {{"1", "0"}, {"0", "0"}}, false},
        {"all off", {{"1", "0"}, {"1", "1"}}, true},
    };
    for (const Case& c : cases) {
        // A new root each time; a folder left from an earlier case would count as one more radio.
        PlatformTest::TempFolder root;
        for (std::size_t i = 0; i < c.radios.size(); ++i) {
            const auto dir = root / ("rfkill" + std::to_string(i));
            Engine::Files::CreateDirectories(dir);
            // The newline copies how Linux writes these files, so the reader has to cope with it.
            Engine::Files::WriteAllText(dir / "soft", std::string(c.radios[i].soft) + "\n");
            Engine::Files::WriteAllText(dir / "hard", std::string(c.radios[i].hard) + "\n");
        }
        EXPECT_EQ(DesktopNetworkSettings(root.Path()).IsAirplaneModeOn(), c.airplane) << c.what;
    }
    // A machine without the folder is treated like one without radios.
    EXPECT_FALSE(DesktopNetworkSettings("/nonexistent/rfkill").IsAirplaneModeOn());
}

TEST(DesktopReachabilityTest, OnlyARunningNonLoopbackInterfaceWithARoutableAddressCounts) {
    using I = DesktopReachability::Interface;
    struct Case {
        const char* what;
        std::vector<I> interfaces;
        Reachability expected;
    };
    // The four flags are, in order, up, running, loopback and has a routable address; the failing
    // rows each show what a missing or wrong one does. The name picks the kind of network, with
    // wwan0 taken as the carrier. In the last row the mobile interface is listed first, so the
    // local network wins by rank and not by position.
    const Case cases[] = {
        {"nothing", {}, Reachability::NotReachable},
        {"loopback only", {{"lo", true, true, true, true}}, Reachability::NotReachable},
        {"cable up", {{"eth0", true, true, false, true}}, Reachability::ViaLocalAreaNetwork},
        {"cable unplugged", {{"eth0", true, false, false, true}}, Reachability::NotReachable},
        {"interface down", {{"wlan0", false, false, false, true}}, Reachability::NotReachable},
        {"no address yet", {{"wlan0", true, true, false, false}}, Reachability::NotReachable},
        {"mobile broadband",
         {{"wwan0", true, true, false, true}},
         Reachability::ViaCarrierDataNetwork},
        {"wifi beats mobile",
         {{"wwan0", true, true, false, true}, {"wlan0", true, true, false, true}},
         Reachability::ViaLocalAreaNetwork},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopReachability::Classify(c.interfaces), c.expected) << c.what;
    }
}

TEST(DesktopReachabilityTest, AnAnswerIsReusedForASecondThenListedAgain) {
    using namespace std::chrono;
    using I = DesktopReachability::Interface;
    int listings = 0;
    std::vector<I> interfaces{{"eth0", true, true, false, true}};
    // A clock moved by hand, so the one-second limit is tested to the millisecond without waiting.
    // Starting at 100 s leaves room to step back later.
    steady_clock::time_point now{seconds(100)};
    // Both callbacks capture by reference: editing interfaces or now changes what the next
    // question finds.
    DesktopReachability reachability(
        [&] {
            ++listings;
            return interfaces;
        },
        [&] { return now; });
    EXPECT_EQ(listings, 1) << "the first answer is listed when the services start";

    EXPECT_EQ(reachability.InternetReachability(), Reachability::ViaLocalAreaNetwork);
    interfaces[0].running = false;  // the cable is pulled
    // At 999 ms the old answer is still given although the cable is already out, and no new
    // listing is made.
    now += milliseconds(999);
    EXPECT_EQ(reachability.InternetReachability(), Reachability::ViaLocalAreaNetwork);
    EXPECT_EQ(listings, 1);
    // Exactly 1000 ms after the listing the answer is too old, so it is reused only while its age
    // is below one second.
    now += milliseconds(1);
    EXPECT_EQ(reachability.InternetReachability(), Reachability::NotReachable);
    EXPECT_EQ(listings, 2);
    // A clock that steps back (a restored snapshot) lists again instead of trusting the answer.
    now -= seconds(10);
    interfaces[0].running = true;
    // The clock now reads 91 s, before the last listing at 101 s. An age test alone would find a
    // negative age and keep NotReachable for over ten more seconds.
    EXPECT_EQ(reachability.InternetReachability(), Reachability::ViaLocalAreaNetwork);
    EXPECT_EQ(listings, 3);
}

TEST(DesktopReachabilityTest, ThisMachineListsItsLoopbackAsNotReachable) {
    auto interfaces = DesktopReachability::ListInterfaces();
    // Found by its flag and not by name, from the real interfaces of the machine running the test.
    auto lo = std::find_if(interfaces.begin(), interfaces.end(),
                           [](const auto& i) { return i.loopback; });
    ASSERT_NE(lo, interfaces.end());
    // Classified alone, so that a working network on this machine cannot affect the result.
    EXPECT_EQ(DesktopReachability::Classify({*lo}), Reachability::NotReachable);
}

// --- Application messages -----------------------------------------------------------------

TEST(DesktopApplicationMessagesTest, MessagesWaitForStartAndThenArriveInOrder) {
    DesktopApplicationMessages messages;
    std::vector<std::string> got;
    messages.SetReceiver(
        [&](const std::string& m, const std::string& a) { got.push_back(m + "|" + a); });
    // A receiver is already set, so it is the missing Start that holds this message back.
    messages.Post(AppMessage::OPEN_URL, "vantro://level/3");
    EXPECT_TRUE(got.empty());
    messages.Start();
    messages.Start();  // a second start delivers nothing twice
    messages.Post(AppMessage::MEMORY_WARNING);
    // The launch message was never posted by the test; the relay supplies it, ahead of what was
    // held. The memory warning came after Start and went straight through.
    EXPECT_EQ(got, (std::vector<std::string>{
                       std::string(AppMessage::DID_FINISH_LAUNCHING) + "|",
                       std::string(AppMessage::OPEN_URL) + "|vantro://level/3",
                       std::string(AppMessage::MEMORY_WARNING) + "|",
                   }));
    messages.SetReceiver({});
    messages.Post(AppMessage::WILL_TERMINATE);  // dropped without a receiver
    // A started relay does not keep messages for a later receiver, in contrast to the holding
    // before Start.
    EXPECT_EQ(got.size(), 3u);
}

TEST(DesktopApplicationMessagesTest, AnUnstartedRelayKeepsOnlyTheNewestMessages) {
    PlatformTest::LogCapture log;
    DesktopApplicationMessages messages;
    // Posts 0 to 299 overflow the queue, and the oldest go first: 44 to 299 are the 256 that
    // remain. The relay's own launch message is older than all of them and is pushed out as well,
    // which is why the first argument received is "44" and not an empty one.
    for (int i = 0; i < 300; ++i) messages.Post(AppMessage::DID_BECOME_ACTIVE, std::to_string(i));
    std::vector<std::string> got;
    messages.SetReceiver([&](const std::string&, const std::string& a) { got.push_back(a); });
    messages.Start();
    ASSERT_EQ(got.size(), DesktopApplicationMessages::MAX_HELD);
    EXPECT_EQ(got.front(), "44");
    EXPECT_EQ(got.back(), "299");
    // Dropping messages must leave a trace in the log.
    EXPECT_FALSE(log.Warnings().empty());
}

// --- Haptics and memory -------------------------------------------------------------------

TEST(DesktopHapticsTest, EveryPulseIsCountedAndRaised) {
    DesktopHaptics haptics;
    std::vector<HapticFeedback> seen;
    // The address of seen serves only as the identity of this handler. The pulses arrive during
    // Perform, so no frame or wait is needed before checking.
    haptics.Pulsed.Add(Engine::HandlerKey(&seen), [&](HapticFeedback f) { seen.push_back(f); });
    haptics.Perform(HapticFeedback::VirtualKey);
    haptics.Perform(HapticFeedback::LongPress);
    EXPECT_EQ(haptics.PulseCount(), 2);
    EXPECT_EQ(seen,
              (std::vector<HapticFeedback>{HapticFeedback::VirtualKey, HapticFeedback::LongPress}));
}

TEST(DesktopMemoryInfoTest, MeminfoLinesAreReadInBytes) {
    // Besides good lines, the sample has a name without a value and a value that is not a number;
    // both must read as 0, like a name that is not there.
    const std::string meminfo =
        "MemTotal:       16314220 kB\nMemFree:  100 kB\nMemAvailable:   8000000 kB\n"
        "Bogus:\nHugepagesize: x kB\n";
    // The figures are in units of 1024 bytes. The ull suffix matters: this product is 16705761280,
    // too large for 32 bits.
    EXPECT_EQ(DesktopMemoryInfo::MeminfoBytes(meminfo, "MemTotal"), 16314220ull * 1024);
    EXPECT_EQ(DesktopMemoryInfo::MeminfoBytes(meminfo, "MemAvailable"), 8000000ull * 1024);
    // The whole name up to the colon must match; a prefix must not pick up MemTotal.
    EXPECT_EQ(DesktopMemoryInfo::MeminfoBytes(meminfo, "Mem"), 0u);
    EXPECT_EQ(DesktopMemoryInfo::MeminfoBytes(meminfo, "Bogus"), 0u);
    EXPECT_EQ(DesktopMemoryInfo::MeminfoBytes(meminfo, "Hugepagesize"), 0u);
    EXPECT_EQ(DesktopMemoryInfo::MeminfoBytes("", "MemTotal"), 0u);

    // Asks the real machine, whose sizes are unknown, so only relations that must hold anywhere
    // are checked.
    const MemorySizes sizes = DesktopMemoryInfo().Query();
    EXPECT_GT(sizes.systemTotalBytes, 0u);
    EXPECT_GT(sizes.processResidentBytes, 0u);
    EXPECT_LE(sizes.systemAvailableBytes, sizes.systemTotalBytes);
}

// --- Device id ----------------------------------------------------------------------------

TEST(DesktopDeviceIdTest, DerivedFromTheMachineIdStableAndNotTheRawId) {
    PlatformTest::TempFolder folder;
    const std::string machineA = "0123456789abcdef0123456789abcdef";
    Engine::Files::WriteAllText(folder / "a", machineA + "\n");
    Engine::Files::WriteAllText(folder / "b", "fedcba9876543210fedcba9876543210\n");
    // Just a newline: the file exists but holds no id once the line ending is removed.
    Engine::Files::WriteAllText(folder / "empty", "\n");
    const std::string idA = DesktopDeviceId({folder / "a"}).DeviceUniqueIdentifier();
    // Always 64 lowercase hex digits, twice the length of the machine id, and the raw id must not
    // appear inside them.
    EXPECT_EQ(idA.size(), 64u);
    EXPECT_EQ(idA.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(idA.find(machineA), std::string::npos);
    // A new object gives the same id, so it depends on the file's content and not on anything
    // random made at construction.
    EXPECT_EQ(DesktopDeviceId({folder / "a"}).DeviceUniqueIdentifier(), idA);
    EXPECT_NE(DesktopDeviceId({folder / "b"}).DeviceUniqueIdentifier(), idA);
    // An empty placeholder is skipped for the next file.
    EXPECT_EQ(DesktopDeviceId({folder / "empty", folder / "a"}).DeviceUniqueIdentifier(), idA);
    // The files are tried in order, and a missing one is passed over just like an empty one. Only
    // when none yields an id does the fixed marker come back, so callers must not take it for a
    // unique device.
    EXPECT_EQ(DesktopDeviceId({folder / "missing", folder / "empty"}).DeviceUniqueIdentifier(),
              IDeviceId::NOT_AVAILABLE);
}

}  // namespace
