/*
 * Runs HTTP transfers on libcurl's multi interface without a thread of its own: they move forward
 * only when Update is called, once a frame through a World hook. Send checks a request and either
 * starts a Transfer in m_running or queues a failure in m_finished. libcurl's callbacks fill the
 * request while it runs, Finish turns the result into a state and error, and Update then delivers
 * the completion. Completions are therefore never called from inside Send, even when a request is
 * refused at once.
 */
#include "engine/web/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <mutex>

#include "engine/io/Log.h"
#include "engine/io/Threads.h"
#include "engine/scene/World.h"
#include "engine/web/ImageHeader.h"

namespace Engine {

// All that one running request needs. libcurl holds this object's address as callback data, so it
// lives behind a unique_ptr and stays put when m_running grows or shrinks.
struct WebClient::Transfer {
    std::shared_ptr<WebRequest> request;
    Completion onComplete;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // The limit in force for this transfer, settled in Start from the request's own value or the
    // client's default.
    std::uint64_t maxBytes = 0;
    // Set by the callbacks when they stop a transfer over the limit, so that Finish can tell this
    // from other write errors.
    bool tooLarge = false;
    // libcurl writes its message here for as long as the easy handle lives, so the buffer has to
    // live as long as the handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes first because it still refers to the header list. It must have left the
        // multi handle by now.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

void GlobalInit() {
    // libcurl's global setup belongs to the process, not to a client, so a second WebClient must
    // not repeat it.
    static std::once_flag s_once;
    std::call_once(s_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Also strips the CR LF that ends each header line. Text of nothing but white space gives an empty
// string; the casts are needed because isspace is undefined for negative char values.
std::string Trim(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

// The method is written into the request line as given, so spaces and line breaks must not get
// into it.
bool IsMethodToken(const std::string& method) {
    if (method.empty()) return false;
    return std::all_of(method.begin(), method.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

std::string SchemeOf(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

// The system's hashed CA folder, kept in use when an extra CA file takes the bundle's place.
const char* SystemCaPath() {
    // The folder libcurl was built with comes first; the fixed path serves only when it names
    // none.
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (info && info->capath) return info->capath;
    return "/etc/ssl/certs";
}

// The scheme of a URL, compared without case.
bool IsHttpsUrl(const std::string& url) {
    static constexpr char HTTPS[] = "https:";
    // sizeof counts the terminating zero, so 7 - 1 = 6 characters are compared, colon included.
    if (url.size() < sizeof HTTPS - 1) return false;
    for (std::size_t i = 0; i + 1 < sizeof HTTPS; ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != HTTPS[i]) return false;
    }
    return true;
}
}  // namespace

// Collects the body in the request. Reaching the limit exactly is allowed: with a limit of 100 and
// 90 bytes stored, a chunk of 10 is kept and one of 11 ends the transfer.
std::size_t WebClient::OnWrite(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    auto& bytes = t->request->m_bytes;
    if (bytes.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes libcurl end the transfer with a write error
    }
    bytes.insert(bytes.end(), data, data + n);
    return n;
}

// libcurl calls this once for each complete header line. Lines that are neither a status line nor
// hold a colon, such as the blank one ending the headers, are passed over.
std::size_t WebClient::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    std::string_view line(data, n);
    WebRequest& r = *t->request;
    if (line.starts_with("HTTP/")) {
        // A new answer begins (after a redirect or an interim 1xx): only the last one counts.
        r.m_responseHeaders.clear();
        r.m_statusLine = Trim(line);
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        // The split is at the first colon, so a value with colons of its own, such as a URL, stays
        // whole.
        r.m_responseHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        // An announced length over the limit is refused before any of the body arrives.
        const auto& [name, value] = r.m_responseHeaders.back();
        // The length test must come before std::equal, which would read past the end of the
        // literal for a longer name.
        if (name.size() == 14 &&
            std::equal(name.begin(), name.end(), "content-length", [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            })) {
            std::uint64_t length = 0;
            const auto [end, ec] =
                std::from_chars(value.data(), value.data() + value.size(), length);
            // A value that is not entirely a number is ignored here; OnWrite still enforces the
            // limit as the body arrives.
            if (ec == std::errc() && end == value.data() + value.size() && length > t->maxBytes) {
                t->tooLarge = true;
                return 0;  // ends the transfer
            }
        }
    }
    return n;
}

// Copies libcurl's counters into the request for callers to read. libcurl reports a total of 0
// while it does not know the size, and the same 0 is stored.
int WebClient::OnProgress(void* user, std::int64_t dlTotal, std::int64_t, std::int64_t ulTotal,
                          std::int64_t ulNow) {
    auto* t = static_cast<Transfer*>(user);
    WebRequest& r = *t->request;
    r.m_downloadTotal = dlTotal > 0 ? static_cast<std::uint64_t>(dlTotal) : 0;
    r.m_uploadTotal = ulTotal > 0 ? static_cast<std::uint64_t>(ulTotal) : 0;
    r.m_uploadNow = ulNow > 0 ? static_cast<std::uint64_t>(ulNow) : 0;
    // Any other value except libcurl's own continue code would abort the transfer.
    return 0;
}

WebClient::WebClient() {
    GlobalInit();
}

// Ends everything without calling a completion. Running requests become Aborted, while those
// waiting in m_finished keep their result; both lose their pointer to this client, which would
// otherwise dangle.
WebClient::~WebClient() {
    for (auto& t : m_running) {
        curl_multi_remove_handle(static_cast<CURLM*>(m_multi), t->easy);
        WebRequest& r = *t->request;
        r.m_state = WebRequest::State::Aborted;
        r.m_errorKind = WebRequest::ErrorKind::Aborted;
        r.m_error = "Request aborted: the web client was shut down";
        r.m_client = nullptr;
        r.m_transfer = nullptr;
    }
    // Frees the easy handles. This has to come after their removal from the multi handle and
    // before the multi handle itself is cleaned up.
    m_running.clear();
    for (auto& f : m_finished) f.request->m_client = nullptr;
    m_finished.clear();
    if (m_multi) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

// Hands out the World's client and hooks it into the frame on first use. An m_hookId of 0 means
// not hooked yet, so later calls add no second hook and Update runs once a frame.
WebClient& WebClient::Of(World& world) {
    WebClient& client = world.System<WebClient>();
    if (client.m_hookId == 0) {
        // The World drops its hooks before its systems, so the hook never outlives the client.
        client.m_hookId = world.AddHook(FramePhase::Input, [&client](float) { client.Update(); });
    }
    return client;
}

WebClient* WebClient::Current() {
    World* world = World::Current();
    return world ? &Of(*world) : nullptr;
}

bool WebClient::IsFetchableUrl(const std::string& url) {
    const std::string scheme = SchemeOf(url);
    return (scheme == "http" || scheme == "https") && url.size() > scheme.size() + 3 &&
           url.compare(scheme.size(), 3, "://") == 0;
}

// A null request is ignored, and one already sent is only logged, without a call to its
// completion. A refused URL or method does reach the completion, as a connection error in a later
// Update.
void WebClient::Send(const std::shared_ptr<WebRequest>& request, Completion onComplete) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!request) return;
    if (request->m_state != WebRequest::State::Created) {
        Log::Error("web client: a request can be sent once only; make a new WebRequest");
        return;
    }
    if (!IsFetchableUrl(request->m_url)) {
        // The URL itself is not logged: queries carry signed payloads.
        const std::string scheme = SchemeOf(request->m_url);
        FailAtStart(request, std::move(onComplete),
                    "URL refused: only http and https are fetched (scheme '" + scheme + "')");
        return;
    }
    if (!IsMethodToken(request->m_method)) {
        FailAtStart(request, std::move(onComplete),
                    "method '" + request->m_method + "' is not a valid HTTP method");
        return;
    }
    Start(request, std::move(onComplete));
}

// Makes the request Done at once but leaves the completion to Update, so callers see the same
// order as for a transfer that failed on the network. m_client stays set until that delivery.
void WebClient::FailAtStart(const std::shared_ptr<WebRequest>& request, Completion onComplete,
                            std::string error) {
    request->m_state = WebRequest::State::Done;
    request->m_errorKind = WebRequest::ErrorKind::Connection;
    request->m_error = std::move(error);
    request->m_client = this;
    m_finished.push_back({request, std::move(onComplete)});
}

void WebClient::Start(const std::shared_ptr<WebRequest>& request, Completion onComplete) {
    // The multi handle is made with the first transfer and then shared by all. If that fails it
    // stays null, and the next Start tries again.
    if (!m_multi) m_multi = curl_multi_init();
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->onComplete = std::move(onComplete);
    // A limit set on the request wins over the client's; 0 means none was set.
    t->maxBytes =
        request->m_maxResponseBytes > 0 ? request->m_maxResponseBytes : m_maxResponseBytes;
    t->easy = curl_easy_init();
    if (!m_multi || !t->easy) {
        FailAtStart(request, std::move(t->onComplete), "cannot start a web transfer");
        return;
    }
    CURL* e = t->easy;
    WebRequest& r = *request;
    curl_easy_setopt(e, CURLOPT_URL, r.m_url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // An https request never follows a redirect to plain http, which would send its headers and
    // body (a signed backend request) in clear; an http request may go on to either.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, IsHttpsUrl(r.m_url) ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    // Keeps libcurl from using signals for its timeouts, which is not safe in a program with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, on top of the chain check
    // above.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_extraCaFile.empty()) {
        curl_easy_setopt(e, CURLOPT_CAINFO, m_extraCaFile.c_str());
        curl_easy_setopt(e, CURLOPT_CAPATH, SystemCaPath());
    }
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    // Lets Update get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebClient::OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebClient::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    // Progress reports are off by default; without this line OnProgress would never be called.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &WebClient::OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    // The limit covers the whole transfer, not just connecting. With neither value above 0,
    // libcurl's default of no limit stays.
    const long timeout = r.m_timeoutMs > 0 ? r.m_timeoutMs : m_defaultTimeoutMs;
    if (timeout > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout);

    const std::string& m = r.m_method;
    // A GET that carries a body does not come in here; it takes the last branch like PUT or
    // DELETE.
    if (m == "GET" && r.m_body.empty()) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (m == "HEAD") {
        // The answer then has headers only. A body set on a HEAD request is not sent.
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        // The body stays owned by the request, which the transfer keeps alive.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.m_body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS,
                         r.m_body.empty() ? "" : reinterpret_cast<const char*>(r.m_body.data()));
        // POSTFIELDS has already made this a POST; this replaces only the method word, so a PUT
        // sends its body the same way.
        if (m != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
    }
    for (const auto& [name, value] : r.m_headers) {
        // "Name;" is libcurl's form for a header with an empty value ("Name:" would remove it).
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // libcurl copies the text, so `line` may go out of scope. The call returns the list's
        // head, which is null before the first entry.
        t->headers = curl_slist_append(t->headers, line.c_str());
    }
    // No "Expect: 100-continue" round trip before a body.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    if (curl_multi_add_handle(static_cast<CURLM*>(m_multi), e) != CURLM_OK) {
        FailAtStart(request, std::move(t->onComplete), "cannot start a web transfer");
        return;
    }
    // The request is marked running only once libcurl has accepted the handle. On the failure path
    // above, t still owns the handle and the header list and frees them on return.
    r.m_state = WebRequest::State::Running;
    r.m_client = this;
    r.m_transfer = t.get();
    m_running.push_back(std::move(t));
}

// Turns libcurl's result and the HTTP status into the request's final state and moves it from
// m_running to m_finished. The completion is not run here.
void WebClient::Finish(Transfer& t, int curlCode) {
    WebRequest& r = *t.request;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.m_status = status;
    r.m_state = WebRequest::State::Done;
    if (curlCode != CURLE_OK) {
        r.m_errorKind = WebRequest::ErrorKind::Connection;
        // The size limit is checked first, because libcurl itself reports only a general write
        // error for it. The partial body is dropped.
        if (t.tooLarge) {
            r.m_tooLarge = true;
            r.m_error = "answer larger than " + std::to_string(t.maxBytes) + " bytes";
            r.m_bytes.clear();
        } else if (t.errorBuffer[0] != '\0') {
            r.m_error = t.errorBuffer;
        } else {
            r.m_error = curl_easy_strerror(static_cast<CURLcode>(curlCode));
        }
    } else if (status >= 400) {
        // The server did answer, so the body received is kept next to the error. The text is the
        // status line, or for example "HTTP 404" when there is none.
        r.m_errorKind = WebRequest::ErrorKind::Protocol;
        r.m_error = r.m_statusLine.empty() ? "HTTP " + std::to_string(status) : r.m_statusLine;
    } else {
        r.m_errorKind = WebRequest::ErrorKind::None;
        r.m_error.clear();
    }
    r.m_transfer = nullptr;
    // The handle must leave the multi handle before `owned` is destroyed at the end of this
    // function and cleans it up.
    curl_multi_remove_handle(static_cast<CURLM*>(m_multi), t.easy);
    auto it = std::find_if(m_running.begin(), m_running.end(),
                           [&](const auto& p) { return p.get() == &t; });
    if (it == m_running.end()) return;
    // Takes ownership out of the list before the erase, so that `t` stays valid for the rest of
    // the function.
    std::unique_ptr<Transfer> owned = std::move(*it);
    m_running.erase(it);
    m_finished.push_back({owned->request, std::move(owned->onComplete)});
}

// Takes a request out of both lists and drops its completion uncalled. A request in the batch that
// Update is delivering is in neither list; there the Aborted state is what stops the callback.
void WebClient::Detach(WebRequest& request) {
    auto running = std::find_if(m_running.begin(), m_running.end(),
                                [&](const auto& t) { return t->request.get() == &request; });
    // Keeps the request alive until this function is done with it.
    std::shared_ptr<WebRequest> keep;
    if (running != m_running.end()) {
        keep = (*running)->request;
        // Removal comes before the erase, which destroys the Transfer and cleans up its handle.
        curl_multi_remove_handle(static_cast<CURLM*>(m_multi), (*running)->easy);
        request.m_transfer = nullptr;
        m_running.erase(running);
    }
    auto finished = std::find_if(m_finished.begin(), m_finished.end(),
                                 [&](const Finished& f) { return f.request.get() == &request; });
    if (finished != m_finished.end()) {
        if (!keep) keep = finished->request;
        m_finished.erase(finished);
    }
}

// First moves all transfers forward without blocking and finishes those that ended, then delivers
// completions. A transfer that ends in this call is thus delivered in the same call.
void WebClient::Update() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (m_multi && !m_running.empty()) {
        int stillRunning = 0;
        curl_multi_perform(static_cast<CURLM*>(m_multi), &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(m_multi), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Copied before Finish, since msg is no longer valid once its handle has been removed
            // from the multi handle.
            const int code = msg->data.result;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (t) Finish(*t, code);
        }
    }
    if (m_finished.empty()) return;
    // Callbacks may send new requests (which land in m_finished for the next update) or abort
    // ones of this batch (which are then skipped).
    std::vector<Finished> batch = std::move(m_finished);
    // A moved-from vector has no specified content; clearing it gives callbacks an empty list to
    // add to.
    m_finished.clear();
    for (Finished& f : batch) {
        WebRequest& r = *f.request;
        if (r.m_state == WebRequest::State::Aborted) continue;
        // The link is cut and the delivery marked before the callback runs, so the callback
        // already sees the request as done with this client.
        r.m_client = nullptr;
        r.m_callbackDelivered = true;
        if (!f.onComplete) continue;
        // An exception is logged and stops here, so the other completions of the batch are still
        // delivered.
        try {
            f.onComplete(r);
        } catch (const std::exception& ex) {
            Log::Error(std::string("web client: a completion callback threw: ") + ex.what());
        } catch (...) {
            Log::Error("web client: a completion callback threw");
        }
    }
}

// Sleeps until a transfer has network activity or the time is up, for callers that wait outside
// the frame loop. It moves no data and finishes nothing, so Update must follow. With nothing
// running it returns at once.
void WebClient::WaitForActivity(int maxWaitMs) {
    if (!m_multi || m_running.empty() || maxWaitMs <= 0) return;
    int events = 0;
    curl_multi_poll(static_cast<CURLM*>(m_multi), nullptr, 0, maxWaitMs, &events);
}

// The returned request may already be Done if the URL was refused, though its completion still
// comes with an Update.
std::shared_ptr<WebRequest> WebClient::Download(const std::string& url, Completion onComplete) {
    auto request = WebRequest::Get(url);
    Send(request, std::move(onComplete));
    return request;
}

// Downloads and then decodes inside the completion, so the decoding runs on the main thread during
// Update. Each failure reaches onComplete as a null texture with a reason.
std::shared_ptr<WebRequest> WebClient::GetTexture(const std::string& url,
                                                  TextureCompletion onComplete, long timeoutMs) {
    auto request = WebRequest::Get(url);
    request->SetTimeoutMs(timeoutMs);
    Send(request, [onComplete = std::move(onComplete)](WebRequest& done) {
        if (!onComplete) return;
        if (!done.Succeeded()) {
            onComplete(nullptr, done.Error().empty() ? "HTTP " + std::to_string(done.StatusCode())
                                                     : done.Error());
            return;
        }
        // The bytes are untrusted: only PNG and JPEG, and only sizes that fit in memory.
        const auto header = ImageHeader::Read(done.Bytes());
        if (!header) {
            onComplete(nullptr, "the answer is not a PNG or JPEG image");
            return;
        }
        // Checked before decoding, while only the header has been read. An image of 5000 x 100 is
        // refused for its width although it has few pixels.
        if (!header->FitsDownloadLimits()) {
            onComplete(nullptr, "image of " + std::to_string(header->width) + "x" +
                                    std::to_string(header->height) + " refused: larger than " +
                                    std::to_string(ImageHeader::MAX_DOWNLOAD_SIDE) +
                                    " pixels a side");
            return;
        }
        // A corrupt body behind a valid header still gives none and the reason.
        std::string error;
        auto texture =
            Texture2D::Decode(done.Bytes().data(), done.Bytes().size(), done.Url(), &error);
        onComplete(std::move(texture), texture ? std::string() : error);
    });
    return request;
}

}  // namespace Engine
