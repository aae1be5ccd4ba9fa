#pragma once
// The backend client's HTTP exchange over the engine's web client: method, URI, headers and an
// optional JSON body; once finished, the status, the transport's message and the body text. Every
// exchange finishes, also when no connection could be made (status 0, the transport's error text,
// empty text), and its completion runs on the main thread through the response dispatcher, oldest
// first. Certificates are always verified by the web client; a test trusts its own CA through the
// web client's extra CA file, never by turning checking off.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Utils/JsonValue.h"

namespace Engine {
class WebRequest;
}

namespace TNServer::HTTP {

class Request;

/// What came back of one exchange.
struct Response {
    Request* request = nullptr;
    /// Headers of the answer, names lower-cased.
    std::vector<std::pair<std::string, std::vector<std::string>>> headers;
    /// The HTTP status; 0 when no answer arrived.
    std::int32_t status = 0;
    /// The transport's error text, or "OK" when there was none.
    std::string message = "OK";
    std::string text;
    /// True when an HTTP answer arrived (whatever its status).
    bool received = false;
    /// True when the answer was refused for its size (ServerSettings::maxAnswerBytes).
    bool tooLarge = false;

    const std::string& Text() const { return text; }
    /// The first value of a header (name without case), empty when absent.
    std::string GetHeader(const std::string& name) const;
};

class Request : public std::enable_shared_from_this<Request> {
public:
    using Completion = std::function<void(Request&)>;

    Request(std::string method, std::string uri);
    /// With the UTF-8 JSON text of `body` and "Content-Type: application/json". A table that
    /// cannot be written leaves the body empty (logged).
    Request(std::string method, std::string uri, const TNCore::Utils::JsonTable& body);
    virtual ~Request();

    /// Appends the trimmed value to the lower-cased trimmed name.
    void AddHeader(const std::string& name, const std::string& value);
    /// Replaces a name's values by one.
    void SetHeader(const std::string& name, const std::string& value);
    /// The first value of the name, or empty.
    std::string GetHeader(const std::string& name) const;
    const std::vector<std::pair<std::string, std::vector<std::string>>>& GetHeaders() const {
        return headers;
    }

    /// Starts the exchange on the current World's web client. `timeoutMs` above 0 bounds the
    /// whole exchange in the transport as well. The completion runs once, from the dispatcher's
    /// frame update, unless Abort is called first.
    virtual void Send(Completion completed, long timeoutMs = 0);
    /// Stops a running exchange; its completion never runs.
    void Abort();
    bool IsDone() const { return m_done; }

    std::optional<std::vector<std::uint8_t>> m_bodyRaw;
    std::string method = "GET";
    std::string uri;
    Response response;
    bool useCache = false;
    std::vector<std::pair<std::string, std::vector<std::string>>> headers;
    Completion completedCallback;

private:
    friend class ResponseCallbackDispatcher;
    void Complete();

    std::shared_ptr<Engine::WebRequest> webRequest;
    bool m_done = false;
    bool m_aborted = false;
};

}  // namespace TNServer::HTTP
