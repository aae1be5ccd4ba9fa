/*
 * Carries one HTTP exchange from its headers and optional body to the caller's completion. Send
 * copies both into an Engine::WebRequest, whose callback fills `response` and queues the request
 * on the dispatcher. The dispatcher's later call to Complete runs the completion, unless the
 * request was aborted or is already done. Header names are trimmed and lower-cased on both sides,
 * which is what lets lookups ignore case.
 */
#include "backend/HTTP/HTTPRequest.h"

#include <algorithm>
#include <cctype>

#include "backend/HTTP/ResponseCallbackDispatcher.h"
#include "backend/ServerSettings.h"
#include "core/Utils/JsonSerializer.h"
#include "engine/io/Log.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebRequest.h"

namespace TNServer::HTTP {

namespace {

// A text of blanks only gives an empty string, because `b` reaches `e` and the second loop stops
// at once. The casts matter: std::isspace is undefined for negative char values, which UTF-8 bytes
// can be.
std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::string Response::GetHeader(const std::string& name) const {
    const std::string key = Lower(Trim(name));
    for (const auto& [n, values] : headers) {
        if (n == key && !values.empty()) return values.front();
    }
    return {};
}

Request::Request(std::string method_, std::string uri_)
    : method(std::move(method_)), uri(std::move(uri_)) {
    // A raw back pointer, valid only while this request lives; a Response copied out must not
    // outlive it.
    response.request = this;
}

Request::Request(std::string method_, std::string uri_, const TNCore::Utils::JsonTable& body)
    : Request(std::move(method_), std::move(uri_)) {
    auto json = TNCore::Utils::JsonSerializer::JsonEncode(TNCore::Utils::JsonValue(body));
    if (!json) {
        Engine::Log::Error("backend request body for '" + method + "' cannot be written as JSON");
        // An empty text keeps the dereferences below valid, so the request still gets a body, of
        // zero bytes.
        json = std::string();
    }
    m_bodyRaw = std::vector<std::uint8_t>(json->begin(), json->end());
    AddHeader("Content-Type", "application/json");
}

Request::~Request() {
    if (webRequest && !webRequest->IsDone()) webRequest->Abort();
}

// Values gather under one entry: adding "Accept" with "a" and then "ACCEPT " with " b" leaves
// "accept" holding "a" and "b". SetHeader with "c" would leave only "c".
void Request::AddHeader(const std::string& name, const std::string& value) {
    const std::string key = Lower(Trim(name));
    for (auto& [n, values] : headers) {
        if (n == key) {
            values.push_back(Trim(value));
            return;
        }
    }
    headers.emplace_back(key, std::vector<std::string>{Trim(value)});
}

void Request::SetHeader(const std::string& name, const std::string& value) {
    const std::string key = Lower(Trim(name));
    for (auto& [n, values] : headers) {
        if (n == key) {
            values = {Trim(value)};
            return;
        }
    }
    headers.emplace_back(key, std::vector<std::string>{Trim(value)});
}

std::string Request::GetHeader(const std::string& name) const {
    const std::string key = Lower(Trim(name));
    for (const auto& [n, values] : headers) {
        if (n == key && !values.empty()) return values.front();
    }
    return {};
}

// The request must be owned by a shared_ptr and kept by the caller until it completes. The
// transport callback holds only a weak reference, so a request that is dropped early never reaches
// its completion.
void Request::Send(Completion completed, long timeoutMs) {
    completedCallback = std::move(completed);
    ResponseCallbackDispatcher* dispatcher = ResponseCallbackDispatcher::Singleton();
    Engine::WebClient* client = Engine::WebClient::Current();
    if (!client || !dispatcher) {
        // Without a frame loop nothing could ever deliver the answer: fail at once, visibly.
        response.status = 0;
        response.message = "No web client to send the request";
        m_done = true;
        // A read's query holds its signature and the player id: never logged.
        Engine::Log::Error("backend request to '" + uri.substr(0, uri.find('?')) +
                           "' not sent: no web client");
        // On this path the completion runs inside Send, before it returns, and `webRequest` stays
        // null; hence the null checks in Abort and the destructor.
        if (completedCallback) completedCallback(*this);
        return;
    }
    webRequest = Engine::WebRequest::Create(method, uri);
    for (const auto& [name, values] : headers) {
        for (const std::string& v : values) webRequest->AddHeader(name, v);
    }
    if (m_bodyRaw) webRequest->SetBody(*m_bodyRaw);
    if (timeoutMs > 0) webRequest->SetTimeoutMs(timeoutMs);
    webRequest->SetMaxResponseBytes(ServerSettings::Current().maxAnswerBytes);
    std::weak_ptr<Request> self = weak_from_this();
    client->Send(webRequest, [self](Engine::WebRequest& done) {
        auto request = self.lock();
        if (!request || request->m_aborted) return;
        Response& r = request->response;
        r.status = static_cast<std::int32_t>(done.StatusCode());
        r.received = done.StatusCode() > 0;
        r.tooLarge = done.TooLarge();
        // The message defaults to "OK". A connection error replaces it only when it has a text,
        // while a protocol error replaces it even with an empty one.
        r.message = done.GetErrorKind() == Engine::WebRequest::ErrorKind::Connection &&
                            !done.Error().empty()
                        ? done.Error()
                        : "OK";
        if (done.GetErrorKind() == Engine::WebRequest::ErrorKind::Protocol)
            r.message = done.Error();
        r.text = done.Text();
        for (const auto& [name, value] : done.ResponseHeaders()) {
            const std::string key = Lower(Trim(name));
            auto it = std::find_if(r.headers.begin(), r.headers.end(),
                                   [&](const auto& h) { return h.first == key; });
            if (it == r.headers.end())
                r.headers.emplace_back(key, std::vector<std::string>{Trim(value)});
            else
                it->second.push_back(Trim(value));
        }
        // The dispatcher is looked up again because the one found in Send may have been destroyed
        // since.
        if (ResponseCallbackDispatcher* d = ResponseCallbackDispatcher::Singleton())
            d->Enqueue(request);
    });
}

void Request::Abort() {
    // Both flags are set before the transport is stopped, so a callback raised from within that
    // Abort finds `m_aborted` and leaves. The flag also stops a request that already waits in the
    // dispatcher's queue.
    m_aborted = true;
    m_done = true;
    if (webRequest && !webRequest->IsDone()) webRequest->Abort();
}

void Request::Complete() {
    if (m_aborted || m_done) return;
    m_done = true;
    if (completedCallback) completedCallback(*this);
}

}  // namespace TNServer::HTTP
