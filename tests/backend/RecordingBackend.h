#pragma once
// A backend client that keeps every request it is handed, with its queue parameters, and can
// answer the callbacks of one later; registered in the service locator so the request builders
// that queue through it are seen too.

#include <cstdint>
#include <string>
#include <vector>

#include "backend/Request.h"
#include "core/Services/IServer.h"
#include "core/Utils/JsonSerializer.h"

namespace BackendTest {

class RecordingBackend : public TNServer::IServer {
public:
    struct Call {
        TNServer::Request request;
        std::string group;
        std::int64_t cacheTimeOut = 0;
        float responseTimeOut = 0.f;
        ErrorCallback onError;
        ResponseCallback onFinished;
        ResponseCallback onCache;
    };

    /// Registers this client in the service locator (the locator is reset by the destructor).
    RecordingBackend();
    ~RecordingBackend() override;

    void Initialise(IDelegate*) override {}
    void TryInitialiseForceABSystem() override {}
    bool IsForceABTestMode() const override { return false; }
    std::string GetAuthPlayerId() const override { return playerId; }
    std::string QueueRequest(const TNServer::Request& request, const std::string& group,
                             ErrorCallback onError, ResponseCallback onFinished,
                             ResponseCallback onCache, std::int64_t cacheTimeOut,
                             float responseTimeOut) override {
        calls.push_back({request, group, cacheTimeOut, responseTimeOut, std::move(onError),
                         std::move(onFinished), std::move(onCache)});
        return "key" + std::to_string(calls.size());
    }
    void WriteOutCache() override {}
    void WriteOutCache(bool) override {}
    bool IsCurrentEnvironmentLive() const override { return true; }
    void DoOnApplicationPause(bool) override {}
    void DoOnApplicationQuit() override {}

    /// The argument keys of a request, in order.
    static std::vector<std::string> Keys(const TNCore::Utils::JsonTable& table) {
        std::vector<std::string> keys;
        for (const auto& m : table) keys.push_back(m.key);
        return keys;
    }
    /// The JSON text without the writer's space after each comma (outside texts).
    static std::string Json(const TNCore::Utils::JsonTable& table) {
        const std::string text =
            TNCore::Utils::JsonSerializer::JsonEncode(TNCore::Utils::JsonValue(table))
                .value_or("<unwritable>");
        std::string out;
        bool inText = false, escaped = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (inText) {
                if (c == '"' && !escaped) inText = false;
                escaped = !escaped && c == '\\';
            } else if (c == '"') {
                inText = true;
            } else if (c == ' ' && i > 0 && text[i - 1] == ',') {
                continue;
            }
            out += c;
        }
        return out;
    }

    std::string playerId = "player-1";
    std::vector<Call> calls;
};

}  // namespace BackendTest
