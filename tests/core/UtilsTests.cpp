/*
 * Checks the low-level helpers for time, hashing, Base64, gzip, text encoding, files and worker
 * threads against fixed inputs and known answers. Most tests loop over a small table of cases and
 * name the running case in a trace. The small helpers at the top isolate what would leak between
 * tests, namely the process time zone and files on disk. Code that reads the time is steered by a
 * fake clock that lives as long as its test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/SharedSystems.h"
#include "core/Utils/Base64.h"
#include "core/Utils/Compression.h"
#include "core/Utils/Crypto.h"
#include "core/Utils/Encryption.h"
#include "core/Utils/FileUtils.h"
#include "core/Utils/TextEncoding.h"
#include "core/Utils/TimeUtils.h"
#include "core/Utils/WaitForThreadedTask.h"
#include "engine/io/Log.h"
#include "support/FakeClock.h"

using namespace TNCore::Utils;

namespace {

// Sets TZ for one test and restores it afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The old value is copied, because the text getenv points to may change once setenv runs.
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", zone, 1);
        // The C library reads TZ again here, so the call must follow each change of the variable.
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_old) {
            setenv("TZ", m_old->c_str(), 1);
        } else {
            // An unset TZ is not the same as an empty one, so a variable that was absent is
            // removed again.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty when TZ was not set before.
    std::optional<std::string> m_old;
};

// A new folder for each object, deleted with all its contents when the object goes.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/vantro_utils_XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// The stream is a temporary that closes at the end of the statement, so the file is complete on
// return. Binary mode keeps the bytes as given.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Waits without a time limit, so an action that never returns would hang the test.
void WaitFor(const WaitForThreadedTask& task) {
    while (task.keepWaiting()) std::this_thread::yield();
}

}  // namespace

TEST(TimeUtilsTest, EpochTimeComesFromTheInstalledClock) {
    TestSupport::FakeClock clock(1577836801999);
    EXPECT_EQ(TimeUtils::GetEpochTimeMills(), 1577836801999);
    // 1999 ms past a whole second gives that second, not the next.
    EXPECT_EQ(TimeUtils::GetEpochTimeSeconds(), 1577836801);
    // One more millisecond reaches 1577836802000 and so the next whole second.
    clock.Advance(1);
    EXPECT_EQ(TimeUtils::GetEpochTimeSeconds(), 1577836802);
}

TEST(TimeUtilsTest, SystemClockIsUsedWithoutAFake) {
    // This is cut to a whole second, so it cannot lie after the time read next. The upper bound
    // leaves a minute for a slow machine.
    std::int64_t before = std::time(nullptr) * 1000LL;
    std::int64_t now = TimeUtils::GetEpochTimeMills();
    EXPECT_GE(now, before);
    EXPECT_LT(now, before + 60000);
}

// Dates before 1970 and dates that do not exist, such as 30 February or month 13, give 0. That is
// also the answer for 1 January 1970, so 0 alone does not tell them apart.
TEST(TimeUtilsTest, DayStartsAreMillisecondsFromTheEpoch) {
    struct Case {
        int year, month, day;
        std::int64_t ms;
    } cases[] = {
        {1970, 1, 1, 0},
        {1970, 1, 2, 86400000},
        {2020, 1, 1, 1577836800000},
        {2000, 2, 29, 951782400000},
        {1969, 12, 31, 0},
        {2021, 2, 30, 0},
        {2021, 13, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                     std::to_string(c.day));
        EXPECT_EQ(TimeUtils::GetTimeMills(c.year, c.month, c.day), c.ms);
    }
}

// In a TZ text the sign is reversed: "XST-5:30" lies five and a half hours ahead of UTC. Part
// hours are cut towards zero, so 5:30 gives 5 and -3:30 gives -3, not -4.
TEST(TimeUtilsTest, UtcOffsetKeepsTheWholeHoursOfTheLocalZone) {
    TestSupport::FakeClock clock;
    struct Case {
        const char* zone;
        int hours;
    } cases[] = {{"UTC0", 0}, {"XST-5:30", 5}, {"YST3", -3}, {"ZST3:30", -3}, {"WST-14", 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(TimeUtils::GetUTCOffsetHours(), c.hours);
    }
}

TEST(TimeUtilsTest, DateTimesConvertBothWaysWithHalfToEvenRounding) {
    using Ticks = TimeUtils::DateTimeTicks;
    using Tick = Ticks::duration;
    // The count here is in milliseconds, while a Tick below is 100 ns, so 15000 ticks are 1.5 ms.
    EXPECT_EQ(TimeUtils::GetDateTimeFromEpochTime(1577836800123).time_since_epoch().count(),
              1577836800123);
    EXPECT_EQ(TimeUtils::ConvertDateTimeToEpochTime(Ticks(Tick(15000))), 2);  // 1.5 ms
    EXPECT_EQ(TimeUtils::ConvertDateTimeToEpochTime(Ticks(Tick(25000))), 2);  // 2.5 ms
    // One tick past the half is no longer a tie and rounds up to 3, where 2.5 ms went to the even
    // 2.
    EXPECT_EQ(TimeUtils::ConvertDateTimeToEpochTime(Ticks(Tick(25001))), 3);
    EXPECT_EQ(TimeUtils::ConvertDateTimeToEpochTime(TimeUtils::GetDateTimeFromEpochTime(42)), 42);
}

TEST(TimeUtilsTest, DateTextsUseTheUtcDate) {
    setenv("LC_ALL", "C", 1);
    // 23:00 UTC, late enough that a zone an hour or more ahead would already show the 6th.
    std::int64_t march5 = TimeUtils::GetTimeMills(2021, 3, 5) + 23 * 3600000LL;
    EXPECT_EQ(TimeUtils::GetDateStringFromEpochTime(march5), "5 March 2021");
    // The day has no leading zero, but the month does.
    EXPECT_EQ(TimeUtils::GetDateStringAsNumberFormatFromEpochTime(march5), "5.03.21");
    EXPECT_EQ(
        TimeUtils::GetDateStringAsNumberFormatFromEpochTime(TimeUtils::GetTimeMills(2009, 12, 31)),
        "31.12.09");
}

// The argument is an offset in days from today, with Sunday as 0 and Saturday as 6. From Saturday,
// 6 + 2 = 8 wraps to 1 and 6 - 7 = -1 wraps to 6; from Sunday, 0 + 7 wraps to 0.
TEST(TimeUtilsTest, DayOfTheWeekWrapsOnceEachWay) {
    TestSupport::FakeClock clock(TimeUtils::GetTimeMills(2021, 3, 6) + 5000);  // a Saturday
    EXPECT_EQ(TimeUtils::GetDayOfTheWeek(0), 6);
    EXPECT_EQ(TimeUtils::GetDayOfTheWeek(2), 1);
    EXPECT_EQ(TimeUtils::GetDayOfTheWeek(-7), 6);
    clock.Set(TimeUtils::GetTimeMills(2021, 3, 7));  // a Sunday
    EXPECT_EQ(TimeUtils::GetDayOfTheWeek(-1), 6);
    EXPECT_EQ(TimeUtils::GetDayOfTheWeek(7), 0);
}

// The last two texts, of 62 and 80 characters, need a second 64-byte block: the first because its
// padding no longer fits, the second by its own length.
TEST(EncryptionTest, Md5MatchesTheRfcVectorsInUpperCase) {
    struct Case {
        const char* text;
        const char* hash;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Encryption::CalculateMD5Hash(c.text), c.hash);
    }
}

// One question mark stands for a whole character, not for each of its UTF-8 bytes. The two bytes
// of the accented letter and the four of the emoji each become one.
TEST(EncryptionTest, CharactersOutsideAsciiHashAsQuestionMarks) {
    EXPECT_EQ(Encryption::CalculateMD5Hash("caf\xC3\xA9"), Encryption::CalculateMD5Hash("caf?"));
    EXPECT_EQ(Encryption::CalculateMD5Hash("\xF0\x9F\x98\x80!"),
              Encryption::CalculateMD5Hash("?!"));
    EXPECT_NE(Encryption::CalculateMD5Hash("caf\xC3\xA9"), Encryption::CalculateMD5Hash("caf??"));
}

TEST(CryptoTest, HmacSha256MatchesTheRfcVectorsAsBase64) {
    struct Case {
        std::string key;
        std::string data;
        const char* mac;
    } cases[] = {
        {std::string(20, '\x0b'), "Hi There", "sDRMYdjbOFNcqK/OrwvxK4gdwgDJgz2nJuk3bC4yz/c="},
        {"Jefe", "what do ya want for nothing?", "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM="},
        {"", "", "thNnmggU2ex3L5XXeMNfxf8Wl8STcVZTxscSFEKSxa0="},
        {"k\xC3\xA9y", "caf\xC3\xA9", "JTdLSP179NfwsMJ44G17K33r0f8RSIyMipUFF8Blq6w="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        std::string mac = Crypto::GetHMAC(c.key, c.data);
        EXPECT_EQ(mac, c.mac);
        // The hash has 32 bytes. Ten groups of three give 40 characters, and the last two bytes
        // give three more and one "=".
        EXPECT_EQ(mac.size(), 44u);
    }
}

// The rows pass through each padding case: one byte left over ends in "==", two end in "=", and
// full groups of three have none.
TEST(Base64Test, EncodesAndDecodesTheRfcVectors) {
    const char* cases[][2] = {{"", ""},
                              {"f", "Zg=="},
                              {"fo", "Zm8="},
                              {"foo", "Zm9v"},
                              {"foob", "Zm9vYg=="},
                              {"fooba", "Zm9vYmE="},
                              {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(Base64::Encode(std::string_view(c[0])), c[1]);
        auto decoded = Base64::Decode(c[1]);
        // Empty input must decode to an empty result, which is not the same as a refusal.
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c[0]);
    }
}

// The rows cover wrong lengths, too much or misplaced padding, line breaks and spaces, data after
// the padding, and characters outside the alphabet, among them the "-" of the URL variant.
TEST(Base64Test, RefusesAnythingButStrictBase64) {
    for (const char* text :
         {"Zg=", "Z===", "Zm9v\n", "Zm 9v", "Zg==Zg==", "@@@@", "Zm9-", "====", "Z=g="}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Base64::Decode(text).has_value());
    }
}

TEST(CompressionTest, GzipRoundTripGivesTheTextBack) {
    // The fixed seed gives the same text in each run. Random letters compress poorly and keep the
    // packed data large, while the run of 100000 equal characters shrinks to very little.
    std::mt19937 rng(7);
    std::string random(300000, '\0');
    for (char& c : random) c = static_cast<char>('a' + rng() % 26);
    for (const std::string& text :
         {std::string(), std::string("{\"a\":1}"), std::string("caf\xC3\xA9 \xF0\x9F\x98\x80"),
          std::string(100000, 'x'), random}) {
        auto packed = Compression::CompressStringGZip(text);
        ASSERT_TRUE(packed.has_value());
        EXPECT_EQ(packed->find('\n'), std::string::npos);
        auto bytes = Base64::Decode(*packed);
        ASSERT_TRUE(bytes.has_value());
        // A gzip stream has at least a 10-byte header and an 8-byte trailer. The check also guards
        // the two index reads below.
        ASSERT_GE(bytes->size(), 18u);
        EXPECT_EQ((*bytes)[0], 0x1f);  // the gzip magic
        EXPECT_EQ((*bytes)[1], 0x8b);
        EXPECT_EQ(Compression::DecompressStringGZip(*packed), text);
    }
}

TEST(CompressionTest, DamagedStreamsGiveNothing) {
    std::string packed = *Compression::CompressStringGZip(std::string(5000, 'q') + "tail");
    std::vector<std::uint8_t> bytes = *Base64::Decode(packed);

    // The stream ends with a 4-byte checksum and a 4-byte length, so this cut leaves two bytes of
    // the checksum.
    std::vector<std::uint8_t> truncated(bytes.begin(), bytes.end() - 6);
    std::vector<std::uint8_t> flipped = bytes;
    // The middle byte lies in the compressed data, between the header and the trailer.
    flipped[bytes.size() / 2] ^= 0x5A;
    std::vector<std::uint8_t> badCrc = bytes;
    // The sixth byte from the end belongs to the checksum, so the data still unpacks and only the
    // comparison can fail.
    badCrc[bytes.size() - 6] ^= 0x01;
    const std::string cases[] = {
        "not base64!",
        Base64::Encode(std::string_view("plain text, not gzip")),
        Base64::Encode(truncated),
        Base64::Encode(flipped),
        Base64::Encode(badCrc),
        "",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_FALSE(Compression::DecompressStringGZip(text).has_value());
    }
}

TEST(CompressionTest, RefusesStreamsThatExpandPastTheLimit) {
    std::string packed = *Compression::CompressStringGZip(std::string(1 << 20, 'z'));
    EXPECT_FALSE(Compression::DecompressStringGZip(packed, 1000).has_value());
    // A text exactly as long as the limit is accepted.
    EXPECT_TRUE(Compression::DecompressStringGZip(packed, 1 << 20).has_value());
}

// The UTF-32 mark begins with the same two bytes as the little-endian UTF-16 mark, so the longer
// one has to be tried first; otherwise "h" would come back between two zero characters. Texts with
// zero bytes are given with their length, as a plain literal would end at the first zero. With no
// mark the bytes are read as UTF-8, and an invalid one becomes U+FFFD.
TEST(CompressionTest, ByteOrderMarksChooseTheTextEncoding) {
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"\xEF\xBB\xBFh\xC3\xA9", "h\xC3\xA9"},
        {std::string("\xFF\xFEh\0\xE9\0", 6), "h\xC3\xA9"},
        {std::string("\xFE\xFF\0h\0\xE9", 6), "h\xC3\xA9"},
        {std::string("\xFF\xFE\0\0h\0\0\0", 8), "h"},
        {"bad\xFFtext", "bad\xEF\xBF\xBDtext"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Compression::DecompressStringGZip(*Compression::CompressStringGZip(c.bytes)),
                  c.text);
    }
}

TEST(TextEncodingTest, AsciiFormReplacesEachCharacterAboveAscii) {
    EXPECT_EQ(TextEncoding::ToAscii("plain"), "plain");
    EXPECT_EQ(TextEncoding::ToAscii("caf\xC3\xA9"), "caf?");
    EXPECT_EQ(TextEncoding::ToAscii("\xE2\x82\xAC\xF0\x9F\x98\x80"), "??");
    // Each invalid byte gets its own question mark. The literal is split because "b" is a hex
    // digit and would be read as part of the escape before it.
    EXPECT_EQ(TextEncoding::ToAscii("a\xFF\xFE"
                                    "b"),
              "a??b");
}

TEST(FileUtilsTest, ReadsTheExactNameThenTheTxtVariant) {
    TempFolder dir;
    WriteBytes(dir / "notes.txt", "from the variant");
    EXPECT_EQ(FileUtils::ReadTextFile(dir / "notes"), "from the variant");
    // Now that both files exist, the exact name wins over the variant, and its byte order mark is
    // dropped from the text.
    WriteBytes(dir / "notes",
               "\xEF\xBB\xBF"
               "exact");
    EXPECT_EQ(FileUtils::ReadTextFile(dir / "notes"), "exact");
    EXPECT_FALSE(FileUtils::ReadTextFile(dir / "missing").has_value());
    EXPECT_FALSE(FileUtils::ReadTextFile(dir / "").has_value());  // a folder is not a file
}

TEST(FileUtilsTest, WriteCreatesOrReplacesTheFileWithoutAMark) {
    TempFolder dir;
    ASSERT_TRUE(FileUtils::WriteTextFile(dir / "out.json", "first"));
    ASSERT_TRUE(FileUtils::WriteTextFile(dir / "out.json", "caf\xC3\xA9"));
    // The file is read back as raw bytes, since ReadTextFile would drop a mark and hide it.
    std::ifstream in(dir / "out.json", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "caf\xC3\xA9");
    // Missing parent folders are not created; the write reports failure.
    EXPECT_FALSE(FileUtils::WriteTextFile(dir / "no/such/folder/file", "x"));
}

TEST(WaitForThreadedTaskTest, WaitsUntilTheActionHasReturnedAndSeesItsWrites) {
    // Both variables are captured by reference, so they are declared before the task and outlive
    // it.
    std::atomic<bool> release{false};
    std::vector<int> results;
    WaitForThreadedTask task([&results, &release] {
        while (!release.load()) std::this_thread::yield();
        for (int i = 0; i < 1000; ++i) results.push_back(i);
    });
    Engine::WaitWhile wait = task.Wait();
    // The action cannot finish before release is set, so these two checks do not depend on timing.
    EXPECT_TRUE(task.keepWaiting());
    EXPECT_TRUE(wait.condition());  // a routine waiting on it stays suspended
    release = true;
    WaitFor(task);
    EXPECT_FALSE(wait.condition());
    EXPECT_FALSE(task.HasFailed());
    // The vector has no lock. Reading it is correct only because the end of the wait makes the
    // worker's writes visible to this thread.
    ASSERT_EQ(results.size(), 1000u);
    EXPECT_EQ(results.back(), 999);
}

TEST(WaitForThreadedTaskTest, AThrowingActionStillEndsTheWaitAndIsLogged) {
    std::vector<std::string> errors;
    // SetSink hands back the sink it replaces, which is put back after the task is gone.
    auto previous = Engine::Log::SetSink([&errors](Engine::LogLevel level, const std::string& m) {
        if (level == Engine::LogLevel::Error) errors.push_back(m);
    });
    {
        // The inner block destroys the task while the recording sink is still in place.
        WaitForThreadedTask task([] { throw std::runtime_error("decode failed"); }, 5);
        WaitFor(task);
        EXPECT_TRUE(task.HasFailed());
        EXPECT_EQ(task.GetError(), "decode failed");
    }
    Engine::Log::SetSink(previous);
    ASSERT_EQ(errors.size(), 1u);
    // The log line may hold more than the exception's text, so only its presence is checked.
    EXPECT_NE(errors[0].find("decode failed"), std::string::npos);
}

// The first value, one in the middle and the end marker are pinned, so adding or removing a system
// before the marker shifts a number and fails here.
TEST(SharedSystemsTest, SystemsAreNumberedInOrder) {
    EXPECT_EQ(static_cast<int>(SharedSystems::Systems::SERVER), 0);
    EXPECT_EQ(static_cast<int>(SharedSystems::Systems::SAVE_DATA), 28);
    EXPECT_EQ(static_cast<int>(SharedSystems::Systems::MAX_SYSTEMS), 43);
}
