#pragma once
// A loopback HTTPS backend for tests and for running the game against a local server. It speaks
// the backend wire: every request carries the signed authentication payload (GET: in the query;
// other methods: as the JSON body); the server checks "request_data_hash" as the HMAC-SHA256
// (Base64) of the "request_data" text it received, keyed with the player's creation key, and that
// the request data names the URL it was sent to. Answers are the envelope {"response": "<inner
// JSON text>"} with the inner {"status": {"code", "message"}, "resources", "time"}.
//
// "POST users" creates a player (id and creation key); "GET users/<id>" answers that player's
// record and "PUT users/<id>" updates it from the request's arguments, both with the helper
// objects of the fixture "users_helpers.json" (for example a consent record). Any other endpoint
// path answers from the fixture documents: "<path with / as _>.json" in the fixture folder, or a
// table set by the test. A test can script the next answers of a path: HTTP status, inner code,
// freeze, body form, or a stall that holds the answer until released (or the server stops).

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace TestBackend {

/// How to answer one request.
struct Scenario {
    enum class Body {
        Envelope,     ///< {"response": "<inner>"}: the backend's normal answer
        MessageForm,  ///< {"status": <httpStatus>, "message": <message>}
        Empty,        ///< no body at all
        NotJson,      ///< a text that is not JSON
        BareText,     ///< a plain front-end page (for a bare 421 from a proxy)
        NoResponse,   ///< a JSON object without "response"
        BadResponse,  ///< {"response": <a text that is not JSON>}
    };
    int httpStatus = 200;
    /// Inner status code; absent leaves out "code".
    std::optional<int> innerCode = 200;
    std::string message = "OK";
    Body body = Body::Envelope;
    /// Adds "extra_data": {"freeze_requests": freezeValue} to the resources (any JSON value).
    std::optional<nlohmann::json> freeze;
    /// Server time put into the inner "time"; none uses the server's clock.
    std::optional<std::int64_t> time;
    /// Holds the answer until Release() or Stop().
    bool stall = false;
};

/// One request as the server saw it.
struct Received {
    std::string method;
    std::string path;                            ///< without query
    std::string target;                          ///< with query
    std::map<std::string, std::string> payload;  ///< query parameters or body entries as text
    std::string contentType;
    bool signaturePresent = false;
    bool signatureValid = false;
    std::string playerId;
};

class LoopbackBackend {
public:
    LoopbackBackend(const std::string& certFile, const std::string& keyFile,
                    std::filesystem::path fixtures = {});
    ~LoopbackBackend();
    LoopbackBackend(const LoopbackBackend&) = delete;
    LoopbackBackend& operator=(const LoopbackBackend&) = delete;

    /// Binds 127.0.0.1 (port 0: any free one) and starts serving; true once running.
    bool Start(int port = 0);
    void Stop();
    int Port() const { return m_port; }
    /// "https://127.0.0.1:<port>/" + prefix.
    std::string BaseUrl(const std::string& prefix = "") const;

    /// The answer of the next requests of `path` (one scenario per request, in order).
    void Script(const std::string& path, Scenario scenario);
    /// The resources served for `path` (a JSON table text), instead of its fixture file.
    void SetResources(const std::string& path, const std::string& resourcesJson);
    /// Lets stalled answers go.
    void Release();
    /// Requests currently held by a stall.
    int Stalled() const { return m_stalled.load(); }

    std::vector<Received> Requests() const;
    std::size_t RequestCount() const;
    /// Players created: id -> creation key.
    std::map<std::string, std::string> Players() const;
    /// Registers a player the server knows (as if created earlier).
    void AddPlayer(const std::string& id, const std::string& creationKey);
    /// The event records of every analytics upload ("POST analytics_events") received, in the
    /// order they arrived.
    std::vector<nlohmann::json> AnalyticsEvents() const;
    /// The JSON text of a player's record as the server keeps it; empty for an unknown id.
    std::string PlayerDocument(const std::string& id) const;

    /// The player's bank and inventory as the server keeps them ("GET bank", "GET inventory"
    /// and the journal uploads of "POST partial-online-data", which apply each entry once, by
    /// its "mutation_index"); a new player starts from the fixtures' balances.
    std::map<std::string, std::int64_t> BankOf(const std::string& playerId) const;
    std::map<std::string, std::int64_t> InventoryOf(const std::string& playerId) const;
    /// The highest journal index applied for the player (0 before any).
    std::int64_t MutationIndexOf(const std::string& playerId) const;

    /// HMAC-SHA256 of `data` keyed by `key`, Base64: what the server expects as the signature.
    static std::string Sign(const std::string& key, const std::string& data);

private:
    void Handle(const httplib::Request& req, httplib::Response& res);
    std::string Answer(const std::string& path, const Received& r, const Scenario& s, int& status);
    std::string LoadResources(const std::string& path) const;

    // The economy of each player (under m_mutex).
    struct Economy {
        std::map<std::string, std::int64_t> coins;
        std::map<std::string, std::int64_t> items;
        std::int64_t currentMutationIndex = 0;
        std::int64_t updatedOn = 1700000000000;
        std::int64_t applied = 0;
    };
    static bool IsEconomyPath(const std::string& path);
    Economy& EconomyOf(const std::string& playerId);
    nlohmann::json EconomyDocument(const std::string& playerId, bool bank);
    nlohmann::json EconomyResources(const std::string& path, const Received& r);
    std::map<std::string, Economy> m_economies;

    // Cross-promotion: the house-ad media (videos and backup pictures of "media/" in the fixture
    // folder, unsigned as a content host serves them) and the answer's media addresses, written
    // in the fixture as "{{BASE_URL}}media/..." and given this server's own address.
    void AddCrossPromotionRoutes();
    void ServeCrossPromotionMedia(const httplib::Request& req, httplib::Response& res);
    std::string ExpandCrossPromotionUrls(std::string resources) const;

    httplib::SSLServer m_server;
    std::thread m_thread;
    int m_port = 0;
    std::filesystem::path m_fixtures;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_release = false;
    bool m_stopping = false;
    std::atomic<int> m_stalled{0};
    std::map<std::string, std::deque<Scenario>> m_scripts;
    std::map<std::string, std::string> m_resources;
    std::map<std::string, std::string> m_players;
    std::map<std::string, nlohmann::json> m_playerDocs;
    std::vector<Received> m_received;
    int m_nextPlayer = 1;
};

}  // namespace TestBackend
