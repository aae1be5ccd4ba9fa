// The web-image layers over a loopback HTTP server: in-memory hits while a texture lives, the
// disk cache and its age limit, downloads, time-outs, cancel keys and the disk-operation limit.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Locator/GameSettingsAccess.h"
#include "core/Revovavo.h"
#include "core/Utils/BaseBehaviour.h"
#include "core/Utils/WebImage.h"
#include "engine/io/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/web/WebClient.h"
#include "settings/GameSettings.h"
#include "support/TestContext.h"

namespace CoreTest {
namespace {

namespace fs = std::filesystem;
using TNCore::Utils::ProgressResponse;
using TNCore::Utils::WebImage;

// A 2 x 2 RGBA PNG.
const std::vector<std::uint8_t> PNG = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
    0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0xf0, 0x1f, 0x0a, 0x21, 0x14, 0x00, 0x45, 0xcc, 0x07, 0xf9, 0x66, 0xcb, 0xff,
    0x39, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

/// What one request heard.
struct Outcome {
    int successes = 0;
    int failures = 0;
    int progressCalls = 0;
    bool lastCached = false;
    std::string error;
    // Holding this pointer keeps the picture alive, and a living picture is answered from memory.
    // A test that wants to reach the disk layer has to reset every copy first.
    std::shared_ptr<Engine::Texture2D> texture;
    // Progress calls do not count as an answer. A request answered twice also counts as finished,
    // so the tests check the exact numbers of successes and failures as well.
    bool Finished() const { return successes + failures > 0; }
};

// Two sides meet here: the server's handlers run on threads of their own, while the requests and
// their callbacks are driven by the frames the test runs. The hit counter is atomic, and the
// release and gate fields are touched under m_mutex, because both sides use them.
class WebImageTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        m_server.Get("/image.png", [this](const httplib::Request&, httplib::Response& res) {
            ++m_hits;
            res.set_content(std::string(PNG.begin(), PNG.end()), "image/png");
        });
        m_server.Get("/other.png", [this](const httplib::Request&, httplib::Response& res) {
            ++m_hits;
            res.set_content(std::string(PNG.begin(), PNG.end()), "image/png");
        });
        m_server.Get("/missing.png", [this](const httplib::Request&, httplib::Response& res) {
            ++m_hits;
            res.status = 404;
        });
        m_server.Get("/held.png", [this](const httplib::Request&, httplib::Response& res) {
            // The hit is counted before the wait, so for this route m_hits says that a request has
            // arrived, not that it was answered.
            ++m_hits;
            std::unique_lock lock(m_mutex);
            // The limit of 20 seconds keeps a forgotten release from blocking the server thread
            // for good. The result is ignored, so after that time the picture is sent anyway.
            m_released.wait_for(lock, std::chrono::seconds(20), [this] { return m_release; });
            res.set_content(std::string(PNG.begin(), PNG.end()), "image/png");
        });
        m_server.Get("/gated.png", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m_mutex);
            // Each opening lets one request through. With one opening and none served, 1 > 0
            // passes the first waiter, which raises m_gateServed to 1; the second then sees 1 > 1
            // and goes on waiting. Test and increment happen under the same lock, so two waiters
            // cannot use one opening.
            m_released.wait_for(lock, std::chrono::seconds(20),
                                [this] { return m_release || m_gateOpenings > m_gateServed; });
            ++m_gateServed;
            // Counted after the gate, unlike /held.png: here a hit means that the answer is on its
            // way.
            ++m_hits;
            res.set_content(std::string(PNG.begin(), PNG.end()), "image/png");
        });
        // Binding comes before the thread starts, so the port is already known when a test builds
        // its first URL.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(m_port, 0);
        // The loop after this line holds the test back until the server is running; a request sent
        // earlier could be refused.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::yield();
    }
    void TearDown() override {
        {
            // The flag is set under the lock so that a handler which has just tested it, but is
            // not asleep yet, cannot miss the notification. Without this release a held handler
            // would delay the join below until its 20 seconds are over.
            std::lock_guard lock(m_mutex);
            m_release = true;
        }
        m_released.notify_all();
        CoreFixture::TearDown();  // the World and its web client go first
        m_server.stop();
        // If SetUp stopped at the port check, the thread was never started, and joining it would
        // throw.
        if (m_thread.joinable()) m_thread.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    // The callbacks keep a reference to out and may run in a later frame, so out has to stay in
    // place while the request can still answer. A timeout of -1 means that there is no limit.
    void Ask(const std::string& url, Outcome& out, const std::string& cancelKey = "test",
             float timeout = -1.f) {
        WebImage::Request(
            url,
            [&out](const WebImage::ServerImage& image) {
                ++out.successes;
                out.lastCached = image.isCached;
                out.texture = image.texture;
            },
            [&out](const std::string& error) {
                ++out.failures;
                out.error = error;
            },
            [&out](const ProgressResponse&) { ++out.progressCalls; }, cancelKey, timeout);
    }
    /// Runs frames until the condition holds (network answers arrive in real time).
    template <class F>
    bool RunUntil(F done, int maxFrames = 2000) {
        // The condition is tested before each frame, so one that already holds runs no frame at
        // all. Waiting for network activity keeps the loop from using up its frames faster than a
        // real answer can arrive.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            if (auto* client = Engine::WebClient::Current()) client->WaitForActivity(10);
            Step();
        }
        // Asked once more because the last permitted frame may have been the one that met the
        // condition.
        return done();
    }
    // Plants a file under the very path WebImage works out for the URL, so a request finds it as
    // if an earlier download had saved it.
    void WriteCacheFile(const std::string& url, const std::vector<std::uint8_t>& bytes,
                        double ageSeconds) {
        const fs::path file = WebImage::CacheFilePath(WebImage::GetHashCodeInt64(url));
        fs::create_directories(file.parent_path());
        // The stream is a temporary and closes at the end of this statement. The time stamp has to
        // be set after that, or the write would replace it with the current time.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // The age is turned into a time stamp in the past: 4319.0 gives a file last written 4319
        // seconds ago. The cast is needed because seconds held in a double do not convert
        // implicitly to the file clock's whole ticks.
        fs::last_write_time(file, fs::file_time_type::clock::now() -
                                      std::chrono::duration_cast<fs::file_time_type::duration>(
                                          std::chrono::duration<double>(ageSeconds)));
    }

    TestSupport::DataFolder m_data;
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    // Raised by the picture handlers on the server's threads and read by the test. An answer from
    // memory or disk leaves it unchanged, which is how the tests tell the layers apart.
    std::atomic<int> m_hits{0};
    std::mutex m_mutex;
    // Shared by the held and the gated handlers, so it is signalled with notify_all and each
    // waiter tests its own condition again.
    std::condition_variable m_released;
    // Opens both waiting routes for good, whereas m_gateOpenings admits one answer at a time.
    bool m_release = false;
    int m_gateOpenings = 0;  ///< answers of /gated.png allowed so far
    int m_gateServed = 0;
};

TEST_F(WebImageTest, TheUrlKeyIsStableAndItsHalvesAreHashedApart) {
    EXPECT_EQ(WebImage::GetHashCodeInt64("https://a.example/x.png"),
              WebImage::GetHashCodeInt64("https://a.example/x.png"));
    EXPECT_NE(WebImage::GetHashCodeInt64("https://a.example/x.png"),
              WebImage::GetHashCodeInt64("https://a.example/y.png"));
    const std::string url = "abcdef";
    // The cast to unsigned makes the shift below fill with zeros; a negative key would otherwise
    // bring its sign bits down and spoil the comparison of the upper half.
    const auto key = static_cast<std::uint64_t>(WebImage::GetHashCodeInt64(url));
    // The first half of the text gives the upper 32 bits and the second half the lower 32: "abc"
    // and "def" for "abcdef".
    EXPECT_EQ(key >> 32, WebImage::TextHash32("abc"));
    EXPECT_EQ(key & 0xffffffffu, WebImage::TextHash32("def"));
    EXPECT_EQ(WebImage::CacheFilePath(42).filename().string(), "CACHE42");
}

TEST_F(WebImageTest, ADownloadIsAnsweredFromMemoryWhileAliveThenFromDisk) {
    Outcome first;
    Ask(Url("/image.png"), first);
    // The answer alone is not enough to wait for: the cache file checked below may still be being
    // saved, so the disk operations must have ended too.
    ASSERT_TRUE(RunUntil([&] { return first.Finished() && WebImage::IOOperations() == 0; }));
    ASSERT_EQ(first.successes, 1) << first.error;
    EXPECT_FALSE(first.lastCached);
    EXPECT_GT(first.progressCalls, 0);
    EXPECT_EQ(first.texture->width(), 2);
    EXPECT_TRUE(fs::exists(WebImage::CacheFilePath(WebImage::GetHashCodeInt64(Url("/image.png")))));

    Outcome second;
    Ask(Url("/image.png"), second);
    // No frame has run since the request, so a memory hit is answered inside the call itself.
    EXPECT_EQ(second.successes, 1);
    EXPECT_TRUE(second.lastCached);
    EXPECT_EQ(second.texture, first.texture);

    // Both outcomes own the same texture. If one of them kept it, the third request would be
    // another memory hit and the disk would not be tried.
    first.texture.reset();
    second.texture.reset();
    Outcome third;
    Ask(Url("/image.png"), third);
    ASSERT_TRUE(RunUntil([&] { return third.Finished(); }));
    EXPECT_EQ(third.successes, 1);
    // isCached stands for a memory hit only; a picture read from disk reports false, just like a
    // download. The unchanged hit count below is what shows that the disk answered.
    EXPECT_FALSE(third.lastCached);
    EXPECT_EQ(m_hits.load(), 1);
}

TEST_F(WebImageTest, ACacheFileIsUsedOnlyWhileYoungerThanTheTimeOut) {
    struct Row {
        double age;
        bool fromDisk;
    };
    // The limit is exclusive: at 4320 seconds the file is already too old and the server is asked.
    // The row at 4319 leaves one second for the test itself to run.
    for (const Row& row : std::vector<Row>{{4319.0, true}, {4320.0, false}, {10.0, true}}) {
        // The rows share one URL, so what an earlier row left in memory and in the hit count must
        // not decide the next one.
        WebImage::ResetForTesting();
        m_hits = 0;
        WriteCacheFile(Url("/image.png"), PNG, row.age);
        Outcome out;
        Ask(Url("/image.png"), out);
        ASSERT_TRUE(RunUntil([&] { return out.Finished(); })) << row.age;
        EXPECT_EQ(out.successes, 1) << row.age;
        EXPECT_EQ(m_hits.load(), row.fromDisk ? 0 : 1) << row.age;
    }
    EXPECT_EQ(WebImage::CacheTimeoutSeconds(), 4320.0);
}

TEST_F(WebImageTest, ADamagedCacheFileIsDroppedAndThePictureFetchedAgain) {
    // Four bytes that are no picture, with an age well inside the limit, so it is the failed
    // decoding and not the age that sends the request to the server.
    WriteCacheFile(Url("/image.png"), {1, 2, 3, 4}, 5.0);
    Outcome out;
    Ask(Url("/image.png"), out);
    ASSERT_TRUE(RunUntil([&] { return out.Finished() && WebImage::IOOperations() == 0; }));
    EXPECT_EQ(out.successes, 1) << out.error;
    EXPECT_EQ(m_hits.load(), 1);
    EXPECT_EQ(WebImage::IOOperations(), 0);
}

TEST_F(WebImageTest, FailuresReachTheFailureCallbackAndWriteNothing) {
    struct Row {
        std::string url;
        std::string errorPart;
    };
    // The first row fails on the server's answer, the other two because of their scheme. Their
    // messages contain "http", the part the test looks for.
    const std::vector<Row> rows = {
        {Url("/missing.png"), "404"},
        {"ftp://127.0.0.1/x.png", "http"},
        {"file:///etc/passwd", "http"},
    };
    for (const Row& row : rows) {
        Outcome out;
        Ask(row.url, out);
        ASSERT_TRUE(RunUntil([&] { return out.Finished(); })) << row.url;
        EXPECT_EQ(out.successes, 0) << row.url;
        EXPECT_EQ(out.failures, 1) << row.url;
        EXPECT_NE(out.error.find(row.errorPart), std::string::npos) << out.error;
        // A file left behind by a failure would be found by the next request for the same URL.
        EXPECT_FALSE(fs::exists(WebImage::CacheFilePath(WebImage::GetHashCodeInt64(row.url))));
    }
}

TEST_F(WebImageTest, TwoDownloadsOfOnePictureUnderOneKeyBothAnswerWhateverTheirSpacing) {
    // Two offers showing the same picture: both downloads start before either finishes. The
    // second answer arrives only after the first download has saved its file and ended.
    Outcome first;
    Outcome second;
    Ask(Url("/gated.png"), first, "offers");
    Ask(Url("/gated.png"), second, "offers");
    auto openGate = [this] {
        {
            std::lock_guard lock(m_mutex);
            ++m_gateOpenings;
        }
        m_released.notify_all();
    };
    openGate();
    // Finished() gives a bool, so the sum counts the finished requests, and 1 means exactly one of
    // the two. Either may be the one that got through the gate.
    ASSERT_TRUE(RunUntil([&] {
        return first.Finished() + second.Finished() == 1 && WebImage::IOOperations() == 0;
    }));
    // These frames let the first download wind up completely while the second is still held, so
    // anything the two share under the key "offers" has had its chance to be cleared.
    Step(5);
    openGate();
    ASSERT_TRUE(RunUntil([&] { return m_hits.load() == 2; }));
    // The result is left unchecked on purpose: the two expectations below say which request went
    // unanswered and print its error.
    RunUntil([&] { return first.Finished() && second.Finished(); }, 200);
    EXPECT_EQ(first.successes, 1) << first.error;
    EXPECT_EQ(second.successes, 1) << second.error;
}

TEST_F(WebImageTest, ARequestWithoutACancelKeyDoesNothing) {
    Outcome out;
    Ask(Url("/image.png"), out, "");
    // Thirty frames show that the request was dropped and not just put off. The failure callback
    // stays silent too.
    Step(30);
    EXPECT_FALSE(out.Finished());
    EXPECT_EQ(out.progressCalls, 0);
    EXPECT_EQ(m_hits.load(), 0);
}

TEST_F(WebImageTest, ATimeOutEndsADownloadThatTakesLongerAndMinusOneNeverDoes) {
    Outcome timed;
    Outcome patient;
    Ask(Url("/held.png"), timed, "timed", 2.5f);
    // The query makes this a different URL with a key of its own, while the server still routes it
    // to the /held.png handler.
    Ask(Url("/held.png?b"), patient, "patient", -1.f);
    // A quarter is exact in binary, so ten ticks add up to exactly 2.5. Reaching the limit is not
    // enough; the eleventh tick makes it 2.75 and ends the download.
    for (int i = 0; i < 10; ++i) m_world->Tick(0.25f);  // 2.5 s: not more than the limit yet
    EXPECT_FALSE(timed.Finished());
    m_world->Tick(0.25f);
    EXPECT_EQ(timed.failures, 1);
    EXPECT_EQ(timed.error, "timeout");
    for (int i = 0; i < 40; ++i) m_world->Tick(0.25f);
    EXPECT_FALSE(patient.Finished());
}

TEST_F(WebImageTest, ACancelledDownloadCallsNobodyButStillFillsTheMemoryTable) {
    Outcome cancelled;
    Ask(Url("/held.png"), cancelled, "popup");
    Step(2);
    // Progress may already have been reported before the cancel, so the later check compares with
    // this number instead of zero.
    const int progressBefore = cancelled.progressCalls;
    WebImage::CancelRequest("popup");
    {
        std::lock_guard lock(m_mutex);
        m_release = true;
    }
    m_released.notify_all();
    // The hit, the saved file and the idle disk together show that the download went on to its end
    // after the cancel. The existence of the file alone could be seen while it is still being
    // written.
    ASSERT_TRUE(RunUntil([&] {
        return WebImage::IOOperations() == 0 && m_hits.load() == 1 &&
               fs::exists(WebImage::CacheFilePath(WebImage::GetHashCodeInt64(Url("/held.png"))));
    }));
    Step(5);
    EXPECT_FALSE(cancelled.Finished());
    EXPECT_EQ(cancelled.progressCalls, progressBefore);
}

TEST_F(WebImageTest, ACancelledDiskLoadCallsNobody) {
    WriteCacheFile(Url("/image.png"), PNG, 5.0);
    WriteCacheFile(Url("/other.png"), PNG, 5.0);
    // Fill the disk slots so the second load must wait for a later frame.
    std::vector<Outcome> fillers(WebImage::MAX_IO_OPERATIONS_PER_FRAME);
    // Each filler has its own URL and file, so none can be answered from memory and each takes a
    // disk slot.
    for (int i = 0; i < WebImage::MAX_IO_OPERATIONS_PER_FRAME; ++i) {
        WriteCacheFile(Url("/f" + std::to_string(i)), PNG, 5.0);
        Ask(Url("/f" + std::to_string(i)), fillers[static_cast<std::size_t>(i)], "fill");
    }
    Outcome waiting;
    Ask(Url("/other.png"), waiting, "waiting");
    // Cancelled before a frame has run, while the load is still waiting for its slot.
    WebImage::CancelRequest("waiting");
    Step(5);
    EXPECT_FALSE(waiting.Finished());
    EXPECT_EQ(WebImage::IOOperations(), 0);
}

TEST_F(WebImageTest, ADiskLoadOfAFolderOrAMissingFileCallsTheFailureOnce) {
    const fs::path folder = m_data.Path() / "pictures";
    fs::create_directories(folder);
    for (const std::string& path :
         {folder.string(), "file://" + folder.string(), (folder / "missing.png").string()}) {
        SCOPED_TRACE(path);
        Outcome out;
        WebImage::LoadImageFromDisk(
            path, [&out](const WebImage::ServerImage&) { ++out.successes; },
            [&out](const std::string& error) {
                ++out.failures;
                out.error = error;
            },
            nullptr, "disk");
        Step(3);
        EXPECT_EQ(out.successes, 0);
        EXPECT_EQ(out.failures, 1);
        EXPECT_FALSE(out.error.empty());
        // A failed load has to give back its disk slot; otherwise a few bad paths would use up the
        // limit for all later loads.
        EXPECT_EQ(WebImage::IOOperations(), 0);
    }
}

TEST_F(WebImageTest, AtMostFiveDiskOperationsStartInOneFrame) {
    constexpr int COUNT = 8;
    std::vector<Outcome> outs(COUNT);
    for (int i = 0; i < COUNT; ++i) {
        const std::string url = Url("/disk" + std::to_string(i));
        WriteCacheFile(url, PNG, 5.0);
        Ask(url, outs[static_cast<std::size_t>(i)]);
    }
    // Counted before a frame runs: loads that get a slot answer inside the request, and the rest
    // must wait. The slots stay taken until a later frame, which is why the operation count still
    // equals the limit.
    int finished = 0;
    for (const Outcome& out : outs) finished += out.Finished() ? 1 : 0;
    EXPECT_EQ(finished, WebImage::MAX_IO_OPERATIONS_PER_FRAME);
    EXPECT_EQ(WebImage::IOOperations(), WebImage::MAX_IO_OPERATIONS_PER_FRAME);
    // The server has no route for these paths, so eight successes can only come from the planted
    // files.
    ASSERT_TRUE(RunUntil(
        [&] {
            int n = 0;
            for (const Outcome& out : outs) n += out.successes;
            return n == COUNT && WebImage::IOOperations() == 0;
        },
        20));
    EXPECT_EQ(m_hits.load(), 0);
}

TEST_F(WebImageTest, TheDiskCacheIsTrimmedOldestFirst) {
    WriteCacheFile("old", std::vector<std::uint8_t>(1000, 1), 300.0);
    WriteCacheFile("mid", std::vector<std::uint8_t>(1000, 2), 200.0);
    WriteCacheFile("new", std::vector<std::uint8_t>(1000, 3), 100.0);
    const fs::path unrelated = Engine::Paths::TemporaryCachePath() / "other-file";
    std::ofstream(unrelated) << std::string(5000, 'x');
    // The three cache files hold 3000 bytes. Dropping the oldest leaves 2000, which is exactly the
    // limit and therefore allowed. The unrelated file is larger than the limit by itself; if it
    // counted, "mid" and "new" would have to go as well.
    WebImage::TrimDiskCache(2000);
    auto exists = [](const std::string& url) {
        return fs::exists(WebImage::CacheFilePath(WebImage::GetHashCodeInt64(url)));
    };
    EXPECT_FALSE(exists("old"));
    EXPECT_TRUE(exists("mid"));
    EXPECT_TRUE(exists("new"));
    EXPECT_TRUE(fs::exists(unrelated));
}

}  // namespace
}  // namespace CoreTest

namespace CoreTest {
namespace {

class Tile : public TNCore::Utils::BaseBehaviour {};

TEST_F(WebImageTest, AComponentsPicturesAreCancelledWhenItIsDestroyed) {
    auto* tile = Engine::GameObject::Create("Tile")->AddComponent<Tile>();
    Outcome out;
    // The one-second limit is there for the end of the test: if the request outlived its
    // component, the time-out would call the failure.
    tile->ImageRequest(
        Url("/held.png"), [&out](const WebImage::ServerImage&) { ++out.successes; },
        [&out](const std::string&) { ++out.failures; }, nullptr, "tile", 1.f);
    Step();
    EXPECT_TRUE(
        WebImage::IsRequestRegistered("tile", WebImage::GetHashCodeInt64(Url("/held.png"))));
    Engine::Object::Destroy(tile->gameObject());
    // The destruction is given a frame to take effect before the registration is looked up again.
    Step();
    EXPECT_FALSE(
        WebImage::IsRequestRegistered("tile", WebImage::GetHashCodeInt64(Url("/held.png"))));
    for (int i = 0; i < 8; ++i) m_world->Tick(0.25f);  // past the time-out: still nobody called
    EXPECT_FALSE(out.Finished());
}

}  // namespace
}  // namespace CoreTest

namespace CoreTest {
namespace {

TEST_F(WebImageTest, TheSettingsTimeOutOnlyEverRaisesTheAgeLimit) {
    TestSupport::GameSettingsManagerDouble settings(&m_calls);
    TNCore::Revovavo::Instance().InitialiseGameSettingsRevovavo(&settings);
    EXPECT_EQ(WebImage::CacheTimeoutSeconds(), 4320.0);  // no document yet
    settings.settings = std::make_shared<TNGameSettings::GameSettings>();
    EXPECT_EQ(WebImage::CacheTimeoutSeconds(), 4320.0);  // no group
    settings.settings->webImageSettings = std::make_shared<TNGameSettings::WebImageSettings>();
    struct Row {
        std::int64_t milliseconds;
        double seconds;
    };
    // The setting is in milliseconds and can only lift the limit. 3600000 is 3600 s, below 4320,
    // so 4320 stays; 86400000 gives 86400; 4320999 is cut to whole seconds and gives 4320, not
    // 4320.999.
    for (const Row& row :
         std::vector<Row>{{3600000, 4320.0}, {86400000, 86400.0}, {4320999, 4320.0}}) {
        settings.settings->webImageSettings->imageCacheTimeout = row.milliseconds;
        EXPECT_EQ(WebImage::CacheTimeoutSeconds(), row.seconds) << row.milliseconds;
    }
    // A raised limit keeps an older cache file in use.
    WriteCacheFile(Url("/image.png"), PNG, 5000.0);
    // The last row left the limit at 4320 s, which would reject a file 5000 s old; at 86400 s it
    // is accepted and the server is not asked.
    settings.settings->webImageSettings->imageCacheTimeout = 86400000;
    Outcome out;
    Ask(Url("/image.png"), out);
    ASSERT_TRUE(RunUntil([&] { return out.Finished(); }));
    EXPECT_EQ(out.successes, 1);
    EXPECT_EQ(m_hits.load(), 0);
}

}  // namespace
}  // namespace CoreTest
