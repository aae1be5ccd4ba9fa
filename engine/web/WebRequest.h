#pragma once
// One HTTP(S) exchange: what to send (method, URL, headers, body, time-out) and, once the
// WebClient has run it, what came back (status, error text, bytes, response headers) and how far
// it got (progress). Built and read on the main thread; the client fills it in during its frame
// update, so no locking is needed.
//
//   auto request = Engine::WebRequest::Create("POST", "https://example.org/users");
//   request->AddHeader("Content-Type", "application/json");
//   request->SetBody(R"({"a":1})");
//   Engine::WebClient::Of(world).Send(request, [](Engine::WebRequest& done) { ... });

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class WebClient;

class WebRequest {
public:
    enum class State {
        Created,  ///< not sent yet
        Running,  ///< handed to a client, not finished
        Done,     ///< finished, successfully or not
        Aborted,  ///< stopped by Abort(); no completion callback runs
    };
    /// Why an exchange did not succeed.
    enum class ErrorKind {
        None,        ///< an answer with a status below 400 arrived
        Connection,  ///< no usable answer: refused URL, DNS, TLS, time-out, reset, size limit
        Protocol,    ///< the server answered with a status of 400 or more
        Aborted,     ///< Abort() was called
    };
    using Header = std::pair<std::string, std::string>;

    /// A request for `method` ("GET", "POST", ...) on `url`. Nothing is checked here; a bad
    /// method or a URL that is not http or https fails the exchange when it is sent.
    static std::shared_ptr<WebRequest> Create(std::string method, std::string url);
    static std::shared_ptr<WebRequest> Get(std::string url) {
        return Create("GET", std::move(url));
    }

    WebRequest(std::string method, std::string url);
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // --- What to send (before Send) --------------------------------------------------------
    const std::string& Method() const { return m_method; }
    const std::string& Url() const { return m_url; }
    /// Appends a header line. Refused (false, logged) when the name is not an HTTP token or
    /// either part holds a line break, so no caller can smuggle a second header or request.
    bool AddHeader(std::string_view name, std::string_view value);
    const std::vector<Header>& Headers() const { return m_headers; }
    /// The raw upload. An empty body sends no payload (a POST still sends Content-Length 0).
    void SetBody(std::vector<std::uint8_t> body) { m_body = std::move(body); }
    void SetBody(std::string_view text) { m_body.assign(text.begin(), text.end()); }
    const std::vector<std::uint8_t>& Body() const { return m_body; }
    /// Whole-exchange time limit in milliseconds; 0 takes the client's default (which may be
    /// none). Negative values count as 0.
    void SetTimeoutMs(long ms) { m_timeoutMs = ms < 0 ? 0 : ms; }
    long TimeoutMs() const { return m_timeoutMs; }
    /// Largest answer body (after decompression) this request accepts; 0 takes the client's
    /// limit. A larger answer ends the exchange with a Connection error and TooLarge().
    void SetMaxResponseBytes(std::uint64_t bytes) { m_maxResponseBytes = bytes; }
    std::uint64_t MaxResponseBytes() const { return m_maxResponseBytes; }
    /// True when the answer was refused for its size (announced or received).
    bool TooLarge() const { return m_tooLarge; }

    // --- Outcome -----------------------------------------------------------------------------
    State GetState() const { return m_state; }
    /// Finished or aborted: nothing more will change.
    bool IsDone() const { return m_state == State::Done || m_state == State::Aborted; }
    /// Done with a status of 200..299 and no error.
    bool Succeeded() const;
    /// The HTTP status of the last answer, 0 when none arrived.
    long StatusCode() const { return m_status; }
    ErrorKind GetErrorKind() const { return m_errorKind; }
    /// The reason the exchange did not succeed ("Operation timed out after ...", "HTTP/1.1 404
    /// Not Found", "Request aborted", ...); empty when it did.
    const std::string& Error() const { return m_error; }
    /// The answer's body (the last answer's, after redirects).
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    /// The body as text (bytes as received; callers treat it as UTF-8).
    std::string Text() const { return std::string(m_bytes.begin(), m_bytes.end()); }
    /// Header lines of the last answer, names as sent by the server, in order.
    const std::vector<Header>& ResponseHeaders() const { return m_responseHeaders; }
    /// The first value of a response header, name compared without case; empty when absent.
    std::string GetResponseHeader(std::string_view name) const;

    /// Downloaded share of the body in [0, 1]: 1 once done; 0 while the size is unknown.
    float DownloadProgress() const;
    std::uint64_t DownloadedBytes() const { return m_bytes.size(); }
    /// Uploaded share of the body in [0, 1]; 1 when there is nothing to upload and once done.
    float UploadProgress() const;

    /// Stops the exchange at once: it ends as Aborted with the error "Request aborted", and its
    /// completion callback never runs, also when the answer had already arrived this frame.
    /// Nothing happens once the callback has run. Main thread.
    void Abort();

private:
    friend class WebClient;

    std::string m_method;
    std::string m_url;
    std::vector<Header> m_headers;
    std::vector<std::uint8_t> m_body;
    long m_timeoutMs = 0;
    std::uint64_t m_maxResponseBytes = 0;
    bool m_tooLarge = false;

    State m_state = State::Created;
    ErrorKind m_errorKind = ErrorKind::None;
    long m_status = 0;
    std::string m_statusLine;
    std::string m_error;
    std::vector<std::uint8_t> m_bytes;
    std::vector<Header> m_responseHeaders;
    std::uint64_t m_downloadTotal = 0, m_uploadNow = 0, m_uploadTotal = 0;
    bool m_callbackDelivered = false;

    WebClient* m_client = nullptr;  // while Running or waiting for delivery
    void* m_transfer = nullptr;     // the client's transfer state while Running
};

}  // namespace Engine
