#pragma once
// Recording double of the backend client: keeps every queued request with its callbacks so a
// test decides how each one ends, and can hold one cached answer of a given age to exercise the
// queue's freshness rule (younger than the request's cache time-out answers at once, older goes
// to the cache callback and the request is queued). Registered in the service locator for its
// life, so code under test reaches it through the server access object.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SettingsTestSupport.h"
#include "backend/Request.h"
#include "backend/ResponseObjectHandler.h"
#include "core/Revovavo.h"
#include "core/Services/IServer.h"
#include "settings/GameSettings.h"

namespace SettingsTest {

class FakeServer : public TNServer::IServer {
public:
    FakeServer() { TNCore::Revovavo::Instance().InitialiseServerRevovavo(this, nullptr); }
    ~FakeServer() override { TNCore::Revovavo::Instance().Reset(); }
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    void Initialise(IDelegate*) override {}
    void TryInitialiseForceABSystem() override {}
    bool IsForceABTestMode() const override { return false; }
    std::string GetAuthPlayerId() const override { return "player"; }
    bool IsCurrentEnvironmentLive() const override { return false; }
    void DoOnApplicationPause(bool) override {}
    void DoOnApplicationQuit() override {}

    struct Queued {
        TNServer::Request request;
        std::string requestGroupId;
        ErrorCallback onError;
        ResponseCallback onFinished;
        ResponseCallback onCache;
        std::int64_t cacheTimeOut = 0;
        float responseTimeOut = 0.f;
        bool done = false;
    };

    std::string QueueRequest(const TNServer::Request& request, const std::string& requestGroupId,
                             ErrorCallback onError, ResponseCallback onFinished,
                             ResponseCallback onCache, std::int64_t cacheTimeOut,
                             float responseTimeOut) override {
        ++m_calls;
        if (m_cached && m_cachedAge < cacheTimeOut) {
            ++m_answeredFromCache;
            onFinished(*m_cached);
            return "key";
        }
        if (m_cached) onCache(*m_cached);
        m_queued.push_back(Queued{request, requestGroupId, std::move(onError),
                                  std::move(onFinished), std::move(onCache), cacheTimeOut,
                                  responseTimeOut});
        return "key";
    }
    void WriteOutCache(bool threaded) override {
        EXPECT_FALSE(threaded);
        ++m_cacheWrites;
    }
    void WriteOutCache() override { WriteOutCache(false); }

    /// Ends the oldest open request with an answer.
    void Succeed(const TNServer::ResponseObjectHandler& answer) { Next().onFinished(answer); }
    /// Ends the oldest open request with an error table.
    void Fail(int code = 500, const char* status = "Internal Server Error") {
        TNCore::Utils::JsonTable error;
        error.Set("code", code);
        error.Set("status", status);
        Next().onError(error);
    }
    /// Ends the oldest open request the way the backend client does with a received settings
    /// document: parsed into a GameSettings, handed out as the "settings" helper; a document that
    /// cannot be read ends the request with an error instead.
    void AnswerWithSettings(std::string_view json) {
        auto document = std::make_shared<TNGameSettings::GameSettings>();
        const TNServer::RecordResult parsed = document->ParseResponse(Table(json), true);
        if (!parsed) {
            Fail(-1, "settings document could not be read");
            return;
        }
        document->objectID = TNGameSettings::GameSettings::OBJECT_ID;
        document->objectType = TNGameSettings::GameSettings::OBJECT_TYPE;
        TNServer::ResponseObjectHandler answer;
        answer.AddHelperObject(document);
        Succeed(answer);
    }

    /// Holds a cached answer of this age (milliseconds).
    void SetCachedAnswer(TNServer::ResponseObjectHandler answer, std::int64_t ageMs) {
        m_cached = std::move(answer);
        m_cachedAge = ageMs;
    }

    int OpenRequests() const {
        int open = 0;
        for (const Queued& q : m_queued) open += q.done ? 0 : 1;
        return open;
    }
    const std::vector<Queued>& Requests() const { return m_queued; }
    int Calls() const { return m_calls; }
    int CacheWrites() const { return m_cacheWrites; }
    int AnsweredFromCache() const { return m_answeredFromCache; }

private:
    Queued& Next() {
        for (Queued& q : m_queued) {
            if (!q.done) {
                q.done = true;
                return q;
            }
        }
        ADD_FAILURE() << "no open request to end";
        static Queued s_none{{},
                             {},
                             [](const TNCore::Utils::JsonTable&) {},
                             [](const TNServer::ResponseObjectHandler&) {},
                             [](const TNServer::ResponseObjectHandler&) {}};
        return s_none;
    }

    std::vector<Queued> m_queued;
    std::optional<TNServer::ResponseObjectHandler> m_cached;
    std::int64_t m_cachedAge = 0;
    int m_calls = 0;
    int m_cacheWrites = 0;
    int m_answeredFromCache = 0;
};

}  // namespace SettingsTest
