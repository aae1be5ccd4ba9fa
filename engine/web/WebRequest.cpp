/*
 * Holds one exchange's outgoing fields and its outcome, and does no network work itself. AddHeader
 * filters what goes out, and the WebClient, as a friend, writes the state, status, bytes and
 * totals that the query methods read. Abort is the one state change made here: it marks the
 * request first, then has the client detach it.
 */
#include "engine/web/WebRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/io/Log.h"
#include "engine/web/WebClient.h"

namespace Engine {

namespace {
// RFC 9110 token characters, the only ones allowed in a header name or a method.
bool IsTokenChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    switch (c) {
        case '!':
        case '#':
        case '$':
        case '%':
        case '&':
        case '\'':
        case '*':
        case '+':
        case '-':
        case '.':
        case '^':
        case '_':
        case '`':
        case '|':
        case '~':
            return true;
        default:
            return false;
    }
}
// The size test comes first because std::equal takes its length from `a` alone and would read past
// a shorter `b`.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}
}  // namespace

std::shared_ptr<WebRequest> WebRequest::Create(std::string method, std::string url) {
    return std::make_shared<WebRequest>(std::move(method), std::move(url));
}

WebRequest::WebRequest(std::string method, std::string url)
    : m_method(std::move(method)), m_url(std::move(url)) {}

// Appends without looking for an existing name, so adding a name twice keeps both lines. An empty
// value is accepted, an empty name is not.
bool WebRequest::AddHeader(std::string_view name, std::string_view value) {
    const bool nameOk = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return IsTokenChar(static_cast<unsigned char>(c));
    });
    const bool valueOk = std::none_of(value.begin(), value.end(),
                                      [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    if (!nameOk || !valueOk) {
        // The value is not logged: headers carry credentials.
        Log::Error("web request: header '" + std::string(nameOk ? name : "(invalid name)") +
                   "' refused: names must be HTTP tokens and values must not hold line breaks");
        return false;
    }
    m_headers.emplace_back(std::string(name), std::string(value));
    return true;
}

// The status is tested as well as the error kind: a 304 is below 400 and so no Protocol error, yet
// it is no success either.
bool WebRequest::Succeeded() const {
    return m_state == State::Done && m_errorKind == ErrorKind::None && m_status >= 200 &&
           m_status < 300;
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [key, value] : m_responseHeaders) {
        if (EqualsNoCase(key, name)) return value;
    }
    return {};
}

float WebRequest::DownloadProgress() const {
    if (IsDone()) return 1.f;
    if (m_downloadTotal == 0) return 0.f;
    // 50 of 200 bytes give 0.25; the cap keeps the result at 1 when more bytes are stored than the
    // total says.
    return std::min(1.f, static_cast<float>(m_bytes.size()) / static_cast<float>(m_downloadTotal));
}

float WebRequest::UploadProgress() const {
    if (IsDone() || m_body.empty()) return 1.f;
    if (m_uploadTotal == 0) return 0.f;
    return std::min(1.f, static_cast<float>(m_uploadNow) / static_cast<float>(m_uploadTotal));
}

void WebRequest::Abort() {
    if (m_state == State::Aborted) return;
    // A finished exchange whose callback still waits can be aborted; once delivered, its outcome
    // stays as it is.
    if (m_state == State::Done && m_callbackDelivered) return;
    m_state = State::Aborted;
    m_errorKind = ErrorKind::Aborted;
    m_error = "Request aborted";
    WebClient* client = m_client;
    m_client = nullptr;
    // Last: the client may drop its reference to this request.
    if (client) client->Detach(*this);
}

}  // namespace Engine
