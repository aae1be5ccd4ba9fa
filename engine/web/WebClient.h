#pragma once
// Runs WebRequests on libcurl's multi interface. The transfers advance, and finished exchanges
// reach their completion callbacks, only inside Update(), which the World runs once per frame in
// its input phase: every callback therefore runs on the main thread, in the order the exchanges
// finished, and never inside Send. Nothing blocks the frame.
//
// Security: only http and https URLs are fetched (also after redirects); TLS certificates and
// host names are always verified. A test that runs its own HTTPS server adds its CA with
// SetExtraCaFile; there is no switch that turns checking off.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/web/WebRequest.h"

namespace Engine {

class World;

class WebClient {
public:
    using Completion = std::function<void(WebRequest&)>;
    using TextureCompletion =
        std::function<void(std::shared_ptr<Texture2D> texture, const std::string& error)>;

    /// Default limit on one answer's body; a larger answer fails with a Connection error, so an
    /// untrusted server cannot exhaust memory.
    static constexpr std::uint64_t DEFAULT_MAX_RESPONSE_BYTES = 256ull * 1024 * 1024;
    static constexpr long MAX_REDIRECTS = 8;

    WebClient();
    /// Aborts every exchange still running or waiting for its callback (no callbacks run).
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    /// The World's client, created on first use and driven by that World's frames. It lives
    /// as long as the World.
    static WebClient& Of(World& world);
    /// The current World's client; null when no World exists.
    static WebClient* Current();

    /// Starts the exchange. The request must be in the Created state (otherwise it is logged and
    /// ignored). A request that cannot start (bad URL scheme, bad method) still finishes, with a
    /// Connection error, and its callback runs in the next Update like any other. Main thread.
    void Send(const std::shared_ptr<WebRequest>& request, Completion onComplete = {});
    /// A GET of the whole body of `url` (the answer held in memory, up to the size limit).
    std::shared_ptr<WebRequest> Download(const std::string& url, Completion onComplete);
    /// Downloads `url` and decodes it as an image. The callback gets the texture, or none and
    /// the reason (transfer error, HTTP status, not PNG or JPEG, larger than
    /// ImageHeader::MAX_DOWNLOAD_SIDE, or undecodable data). Abort the returned request
    /// to cancel: the callback then never runs. `timeoutMs` 0 takes the client default.
    std::shared_ptr<WebRequest> GetTexture(const std::string& url, TextureCompletion onComplete,
                                           long timeoutMs = 0);

    /// Advances the transfers and delivers finished exchanges. The World calls it every frame;
    /// a program without a World may call it itself. Callbacks may send or abort requests.
    void Update();
    /// Waits at most `maxWaitMs` for network activity of a running exchange (returns at once
    /// when none runs). For loops that have nothing else to do, such as tests and tools; the
    /// frame loop never calls it.
    void WaitForActivity(int maxWaitMs);
    /// Exchanges sent and not yet delivered.
    std::size_t PendingCount() const { return m_running.size() + m_finished.size(); }

    // --- Settings (apply to exchanges sent afterwards) ----------------------------------------
    /// A PEM file of CA certificates trusted in addition to the system's. Empty removes it.
    void SetExtraCaFile(std::filesystem::path file) { m_extraCaFile = std::move(file); }
    const std::filesystem::path& ExtraCaFile() const { return m_extraCaFile; }
    /// Whole-exchange time limit in milliseconds for requests that set none; 0 means none.
    void SetDefaultTimeoutMs(long ms) { m_defaultTimeoutMs = ms < 0 ? 0 : ms; }
    long DefaultTimeoutMs() const { return m_defaultTimeoutMs; }
    void SetMaxResponseBytes(std::uint64_t bytes) { m_maxResponseBytes = bytes; }
    std::uint64_t MaxResponseBytes() const { return m_maxResponseBytes; }

    /// True for http:// and https:// URLs (scheme without case), the only ones fetched.
    static bool IsFetchableUrl(const std::string& url);

private:
    friend class WebRequest;
    struct Transfer;

    void Start(const std::shared_ptr<WebRequest>& request, Completion onComplete);
    void FailAtStart(const std::shared_ptr<WebRequest>& request, Completion onComplete,
                     std::string error);
    void Finish(Transfer& transfer, int curlCode);
    void Detach(WebRequest& request);  // Abort() of a running or undelivered request
    // libcurl callbacks; `user` is the Transfer.
    static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static int OnProgress(void* user, std::int64_t dlTotal, std::int64_t dlNow,
                          std::int64_t ulTotal, std::int64_t ulNow);

    void* m_multi = nullptr;  // CURLM*
    std::vector<std::unique_ptr<Transfer>> m_running;
    struct Finished {
        std::shared_ptr<WebRequest> request;
        Completion onComplete;
    };
    std::vector<Finished> m_finished;
    std::filesystem::path m_extraCaFile;
    long m_defaultTimeoutMs = 0;
    std::uint64_t m_maxResponseBytes = DEFAULT_MAX_RESPONSE_BYTES;
    int m_hookId = 0;
};

}  // namespace Engine
