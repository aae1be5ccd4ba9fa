// The house-ad video cache against a loopback HTTP server: one download per URL, the extension
// table, refused URLs, failed, oversized and timed-out downloads leaving nothing behind, the
// list file's form and an unreadable one, and the expiry sweep deleting files.

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "CrossPromotionFixture.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/ui/RawImage.h"
#include "engine/web/WebClient.h"
#include "monetisation/CrossPromotion/CrossPromotionOwners.h"

namespace {

using namespace CrossPromotionTests;
using TNCrossPromotion::CrossPromotionCache;
namespace fs = std::filesystem;

// Serves "/video.mp4" (counting requests), "/big.mp4" (4 KB), "/cut.mp4" (a third of its
// announced body), "/missing.mp4" (404) and
// "/stall.mp4", which answers only once released.
class VideoServer {
public:
    VideoServer() {
        // The handlers run on the server's own threads while the test thread reads the count,
        // which is why `hits` is atomic.
        m_server.Get("/video.mp4", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(std::string(3000, 'v'), "video/mp4");
        });
        m_server.Get("/big.mp4", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'b'), "video/mp4");
        });
        // Announces 3000 bytes, sends 1000 and drops the connection.
        m_server.Get("/cut.mp4", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(3000, "video/mp4",
                                     [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         // The second call comes with offset 1000, and returning
                                         // false makes the server give up the response 2000 bytes
                                         // short of the announced length.
                                         if (offset > 0) return false;
                                         const std::string part(1000, 'c');
                                         sink.write(part.data(), part.size());
                                         return true;
                                     });
        });
        m_server.Get("/sister.png", [](const httplib::Request&, httplib::Response& res) {
            auto png = Engine::Files::ReadAllBytes(TestSupport::SourceRoot() /
                                                   "tools/testbackend/fixtures/media/sister.png");
            if (png) res.set_content(std::string(png->begin(), png->end()), "image/png");
        });
        m_server.Get("/missing.mp4",
                     [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        m_server.Get("/stall.mp4", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m_mutex);
            // The predicate is checked before sleeping, so a request that arrives after the
            // release passes straight through instead of waiting for a signal that has already
            // been sent.
            m_release.wait(lock, [this] { return m_released; });
            res.set_content("late", "video/mp4");
        });
        // Binding happens here and not on the thread, so the port is known before a test asks for
        // a URL. A free port is picked by the system, which lets several test runs share a
        // machine.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waits, within a bound, until the listen loop reports running, so a very short test does
        // not reach the destructor's stop before the loop has begun.
        for (int i = 0; i < 5000 && !m_server.is_running(); ++i) std::this_thread::yield();
    }
    ~VideoServer() {
        {
            // The release has to come before stop and join, because a handler parked in
            // "/stall.mp4" would otherwise keep the server thread from finishing. The flag changes
            // under the lock so that a handler about to sleep cannot miss the signal.
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_release.notify_all();
        m_server.stop();
        m_thread.join();
    }
    // Ends with a slash because file names such as "sister.png" are appended to it, whereas Url
    // expects a path that brings its own leading slash.
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    std::atomic<int> hits{0};

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_release;
    bool m_released = false;
};

class CrossPromotionCacheTest : public CrossPromotionFixture {
protected:
    // Ask for the cache anew each time: Restart replaces the manager, and a reference taken before
    // it would dangle.
    CrossPromotionCache& Cache() { return m_manager->Cache(); }
    // Frames until the cache has no download running (bounded).
    bool FinishDownloads() {
        // The ticks let the world take in finished downloads, and the short wait for network
        // activity keeps the loop from using up its rounds before the server can answer. The last
        // check after the loop covers a download that ended in the final round.
        for (int i = 0; i < 5000; ++i) {
            if (Cache().DownloadingVideos().empty()) return true;
            Step();
            Engine::WebClient::Of(*m_world).WaitForActivity(5);
        }
        return Cache().DownloadingVideos().empty();
    }
    static std::size_t FilesInDataFolder() {
        std::size_t n = 0;
        for (const auto& e : fs::directory_iterator(Engine::Paths::PersistentDataPath())) {
            // Finding the text at position 0 is a prefix test. The list file,
            // "crossPromoCachedList", does not match it and so is not counted. Leftover ".tmp"
            // files are counted below as well, so a half-written download shows up too.
            if (e.path().filename().string().rfind("crossPromoCachedVideo", 0) == 0) ++n;
            if (e.path().filename().string().find(".tmp") != std::string::npos) ++n;
        }
        return n;
    }
    // As a member, the server lives until the fixture is destroyed, which is after TearDown has
    // already removed the manager and the world that may still be downloading from it.
    VideoServer m_server;
};

TEST_F(CrossPromotionCacheTest, ExtensionsComeFromTheLastDotAndOnlyVideoOnesAreFetched) {
    struct Case {
        const char* url;
        const char* extension;
        bool video;
    };
    // The expected values fit one rule: take the text after the last dot, up to the next character
    // that is not a letter or digit. So "one.mp4?v=2" gives "mp4", and "/../../etc" gives nothing
    // because a slash follows the last dot. Without a dot the text is read from the start, and
    // "no-dot-at-all" gives "no".
    const Case cases[] = {
        {"https://cdn.example/ads/one.mp4", "mp4", true},
        {"https://cdn.example/ads/one.mp4?v=2", "mp4", true},
        {"https://cdn.example/ads/two.WebM#t=1", "WebM", true},
        {"https://cdn.example/ads/clip", "example", false},  // the host name's last dot
        {"https://cdn.example/ads/x.mp4/../../etc", "", false},
        {"https://cdn.example/ads/file.exe", "exe", false},
        {"no-dot-at-all", "no", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CrossPromotionCache::ExtensionOf(c.url), c.extension) << c.url;
        // The extension keeps its spelling, "WebM", yet must still count as video, so the check
        // has to ignore case.
        EXPECT_EQ(CrossPromotionCache::IsVideoExtension(CrossPromotionCache::ExtensionOf(c.url)),
                  c.video)
            << c.url;
    }
    // The file name holds only the URL's hash and the extension.
    EXPECT_EQ(fs::path(CrossPromotionCache::ComposeVideoPath("https://a.example/v.mp4", "mp4"))
                  .filename()
                  .string()
                  .size(),
              std::string("crossPromoCachedVideo").size() + 32 + 4);
}

TEST_F(CrossPromotionCacheTest, AVideoIsDownloadedOncePerUrlAndServedFromItsFile) {
    const std::string url = m_server.Url("/video.mp4");
    Cache().CacheVideo(url);
    Cache().CacheVideo(url);  // while the first download runs
    EXPECT_EQ(Cache().DownloadingVideos().size(), 1u);
    ASSERT_TRUE(FinishDownloads());
    EXPECT_EQ(m_server.hits.load(), 1);
    const auto file = Cache().GetCachedVideo(url);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(fs::file_size(*file), 3000u);

    // Asked again: its time stamp is refreshed, nothing is fetched.
    m_clock.Advance(5000);
    Cache().CacheVideo(url);
    ASSERT_TRUE(FinishDownloads());
    EXPECT_EQ(m_server.hits.load(), 1);
    ASSERT_EQ(Cache().KnownUrls().size(), 1u);
    // Stamps are in seconds while the clock counts milliseconds: 1700000000000 plus 5000 becomes
    // 1700000005.
    EXPECT_EQ(Cache().KnownUrls()[0].timeStamp, 1700000005);

    // The list survives a restart; a listed video whose file went is fetched again.
    Restart();
    // Restart does not call the manager's Initialise, so the list is loaded by hand and no expiry
    // sweep comes between.
    Cache().LoadListFromDisk();
    ASSERT_EQ(Cache().KnownUrls().size(), 1u);
    EXPECT_EQ(Cache().KnownUrls()[0].URL, url);
    fs::remove(*file);
    // The entry is still listed but its file is gone, so the cache has to look at the disk and not
    // trust the list alone. Fetching again must reuse the entry, which is why one URL is still
    // expected below.
    Cache().CacheVideo(url);
    ASSERT_TRUE(FinishDownloads());
    EXPECT_EQ(m_server.hits.load(), 2);
    EXPECT_EQ(Cache().KnownUrls().size(), 1u);
}

TEST_F(CrossPromotionCacheTest, RefusedFailedOversizedOrTimedOutDownloadsLeaveNoFileAndNoEntry) {
    // The limit sits between the two bodies: "/big.mp4" with 4096 bytes is over it, while the 3000
    // bytes of "/video.mp4" would fit. The short timeout is there for "/stall.mp4", which does not
    // answer during the test.
    Settings().videoMaxDownloadBytes = 4000;
    Settings().videoDownloadTimeout = 150;
    struct Case {
        std::string url;
        std::string logged;
    };
    const Case cases[] = {
        {"ftp://127.0.0.1/video.mp4", "only http and https"},
        {"file:///etc/passwd.mp4", "only http and https"},
        {m_server.Url("/video.html"), "not a video extension"},
        {m_server.Url("/missing.mp4"), "was not stored"},
        {m_server.Url("/big.mp4"), "larger than the download limit"},
        {m_server.Url("/cut.mp4"), "was not stored"},
        {m_server.Url("/stall.mp4"), "was not stored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Several cases expect the same message, so without clearing the log a line from an
        // earlier case could satisfy a later one.
        m_log.clear();
        Cache().CacheVideo(c.url);
        ASSERT_TRUE(FinishDownloads());
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_FALSE(Cache().GetCachedVideo(c.url).has_value());
    }
    EXPECT_TRUE(Cache().KnownUrls().empty());
    // Checked once after the whole table, so a final or temporary file left by one of the cases
    // fails here.
    EXPECT_EQ(FilesInDataFolder(), 0u);
}

TEST_F(CrossPromotionCacheTest, TheListFileKeepsEveryEntryAndAnUnreadableOneCountsAsEmpty) {
    const std::vector<CrossPromotionCache::CPCacheData> list = {
        {"https://a.example/1.mp4", 1700000000, "mp4"}, {"https://a.example/2.webm", 42, "webm"}};
    EXPECT_EQ(CrossPromotionCache::DecodeList(CrossPromotionCache::EncodeList(list)), list);
    auto bytes = CrossPromotionCache::EncodeList(list);
    // With three bytes missing, decoding must give no list at all, not the entries that came
    // before the cut.
    bytes.resize(bytes.size() - 3);
    EXPECT_FALSE(CrossPromotionCache::DecodeList(bytes).has_value()) << "cut short";

    const fs::path file = Engine::Paths::PersistentDataPath() / "crossPromoCachedList";
    ASSERT_TRUE(Engine::Files::WriteAllText(file, "not a list at all"));
    Cache().LoadListFromDisk();
    EXPECT_TRUE(Cache().KnownUrls().empty());
    EXPECT_TRUE(Logged("cannot be read"));
    // The rest goes on: a download is listed and written over the bad file.
    Cache().CacheVideo(m_server.Url("/video.mp4"));
    ASSERT_TRUE(FinishDownloads());
    // Loading in a new run proves that the list was really written over the bad file and does not
    // just live in memory.
    Restart();
    Cache().LoadListFromDisk();
    EXPECT_EQ(Cache().KnownUrls().size(), 1u);
}

TEST_F(CrossPromotionCacheTest,
       TheStartUpSweepDeletesExpiredVideosAndRemovingAnEntryDeletesItsFile) {
    const std::string oldUrl = m_server.Url("/video.mp4");
    Cache().CacheVideo(oldUrl);
    ASSERT_TRUE(FinishDownloads());
    const std::string oldFile = *Cache().GetCachedVideo(oldUrl);

    Settings().videoCacheExpireTime = 604800000;  // a week
    // The setting is in milliseconds and the result in seconds, so 604800000 becomes 604800. A
    // setting of 0 is raised to the floor of 259200, three days of 86400 seconds.
    EXPECT_EQ(Cache().CalculateExpireDate(), 604800);
    Settings().videoCacheExpireTime = 0;
    EXPECT_EQ(Cache().CalculateExpireDate(), 259200) << "never below three days";

    // Three days and a second later the next start sweeps it out, file and entry.
    m_clock.Advance((259200 + 1) * 1000LL);
    Restart();
    // Initialise loads the list and sweeps it. The settings outlive Restart, so the expiry time is
    // still 0 and the three-day floor applies: the video is 259201 seconds old, one second past
    // it.
    m_manager->Initialise();
    EXPECT_TRUE(Cache().KnownUrls().empty());
    EXPECT_FALSE(fs::exists(oldFile));

    Cache().CacheVideo(oldUrl);
    ASSERT_TRUE(FinishDownloads());
    const std::string file = *Cache().GetCachedVideo(oldUrl);
    Cache().RemoveUrlFromCachedList(oldUrl);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(Cache().KnownUrls().empty());
}

TEST_F(CrossPromotionCacheTest, TheBackupImageShowsWhileTheVideoIsNotStoredYet) {
    Settings().maxAdDownloadTime = 10000;
    TNCrossPromotion::CrossPromotionLocation::SetImageHostBaseAddress(m_server.Base());
    // The video address is the one that does not answer, so the backup picture is what the player
    // can show. Its timer of 2000 is in milliseconds.
    AdSpec ad{"a", "loc", "Sister game", m_server.Url("/stall.mp4"), 0, "active", 2000};
    // Only a file name is given; the player's request goes to the image host address set above,
    // which here is the local server.
    ad.backupImageUrl = "sister.png";
    Deliver({ad}, {{"loc", "Interstitial"}});
    int finished = 0;
    m_display->ShowCrossPromotionInterstitial([&] { ++finished; }, "after_results");
    auto* popup =
        m_canvas->GetComponentInChildren<TNCrossPromotion::CrossPromotionInterstitialPopup>();
    ASSERT_NE(popup, nullptr);
    auto* image = popup->Player()->m_image.Get();
    for (int i = 0; i < 5000 && !popup->Player()->IsShowing(); ++i) {
        Step();
        Engine::WebClient::Of(*m_world).WaitForActivity(5);
    }
    ASSERT_TRUE(popup->Player()->IsShowing()) << "the backup picture arrived";
    ASSERT_NE(image->texture(), nullptr);
    // The width belongs to the served picture, so the check tells it apart from a texture of
    // another size already on the image.
    EXPECT_EQ(image->texture()->width(), 160);
    EXPECT_EQ(popup->Player()->GetVideoPlayer(), nullptr) << "no stored video to play";
    EXPECT_EQ(Cache().DownloadingVideos().size(), 1u) << "the video is still on its way";
    // 150 frames of 1/60 s are 2.5 seconds, safely past the ad's timer, and the callback must
    // still not have run.
    Step(150);  // the ad's 2 s: the pop-up stays open until it is closed
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(popup->Player()->IsShowing());
    // The image host is set on the class and not on an object, so it would carry over into later
    // tests if it were not put back.
    TNCrossPromotion::CrossPromotionLocation::SetImageHostBaseAddress(
        "https://images.vantro.example/");
}

}  // namespace
