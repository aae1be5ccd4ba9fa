/*
 * Runs an HTTPS server on the loopback address that checks, records and answers the requests of a
 * client under test. A catch-all handler turns each request into a Received, takes the next
 * scripted Scenario of its path, checks the signature, may stall, then has an answer built from
 * player records, balances or fixture tables. Media downloads have a route of their own. The
 * test's thread and the server's workers share the tables under one non-recursive mutex: public
 * accessors and the answer builder lock it themselves, while the resource and economy helpers
 * expect it to be held already. Script answers before the requests they are meant for.
 */
#include "LoopbackBackend.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace TestBackend {

using nlohmann::json;

namespace {

// Wall-clock milliseconds since the Unix epoch, the unit of the "time", "updated_on" and
// "created_on" values.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A string gives its bare characters, without JSON quotes; anything else gives its JSON text, so
// the number 5 becomes "5". The signature is computed over the exact text of "request_data", so
// that entry must arrive as a string: an object would be written out again and could differ from
// what was signed.
std::string AsText(const json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

}  // namespace

LoopbackBackend::LoopbackBackend(const std::string& certFile, const std::string& keyFile,
                                 std::filesystem::path fixtures)
    : m_server(certFile.c_str(), keyFile.c_str()), m_fixtures(std::move(fixtures)) {
    // One request per connection, so an idle kept-alive connection cannot hold Stop().
    m_server.set_keep_alive_max_count(1);
    // Routes are matched in the order they are added: the specific ones come first.
    AddCrossPromotionRoutes();
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        Handle(req, res);
    };
    m_server.Get(R"(/.*)", handler);
    m_server.Post(R"(/.*)", handler);
    m_server.Put(R"(/.*)", handler);
    m_server.Delete(R"(/.*)", handler);
}

// A std::thread that is still joinable when destroyed ends the process, so the server is stopped
// and joined first.
LoopbackBackend::~LoopbackBackend() {
    Stop();
}

// Binding comes before the thread starts, so m_port is final before a worker can read it through
// BaseUrl(), which the signature check relies on. Fails when the certificate or key did not load,
// or when the port cannot be bound.
bool LoopbackBackend::Start(int port) {
    if (!m_server.is_valid()) return false;
    if (port == 0) {
        m_port = m_server.bind_to_any_port("127.0.0.1");
    } else {
        m_port = m_server.bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (m_port <= 0) return false;
    // listen_after_bind() blocks until the server stops, so it needs its own thread. If the wait
    // below runs out, the thread stays joinable and Stop() collects it.
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // Bounded: a server that cannot come up fails the caller instead of hanging it.
    for (int i = 0; i < 5000 && !m_server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_server.is_running();
}

// The order matters: stalled handlers must be woken before the join, because the listening thread
// finishes only after its workers do. Without the flag, the join could wait out a stall's full
// time limit. A second call finds nothing left to join.
void LoopbackBackend::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_released.notify_all();
    m_server.stop();
    if (m_thread.joinable()) m_thread.join();
}

// The prefix has no leading slash: "users" on port 8443 gives an address ending in ":8443/users".
// An empty prefix leaves the trailing slash, which the media placeholder depends on. The port is
// known only after Start().
std::string LoopbackBackend::BaseUrl(const std::string& prefix) const {
    return "https://127.0.0.1:" + std::to_string(m_port) + "/" + prefix;
}

// The path is written without its leading slash, as Handle() looks it up. Two scenarios queued for
// "bank" shape its next two requests; the third gets a default Scenario.
void LoopbackBackend::Script(const std::string& path, Scenario scenario) {
    std::lock_guard lock(m_mutex);
    m_scripts[path].push_back(std::move(scenario));
}

// The text is parsed when a request needs it, not here. A table for "bank" or "inventory" sets the
// starting balances of players whose economy does not exist yet; existing balances stay as they
// are.
void LoopbackBackend::SetResources(const std::string& path, const std::string& resourcesJson) {
    std::lock_guard lock(m_mutex);
    m_resources[path] = resourcesJson;
}

void LoopbackBackend::Release() {
    {
        std::lock_guard lock(m_mutex);
        // The flag stays set, so stalls that begin after this call do not hold their answers
        // either.
        m_release = true;
    }
    m_released.notify_all();
}

// Returns a copy, since workers may append to the list as soon as the lock is gone.
std::vector<Received> LoopbackBackend::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

std::size_t LoopbackBackend::RequestCount() const {
    std::lock_guard lock(m_mutex);
    return m_received.size();
}

std::map<std::string, std::string> LoopbackBackend::Players() const {
    std::lock_guard lock(m_mutex);
    return m_players;
}

// For a known id the key is replaced but the existing record is kept.
void LoopbackBackend::AddPlayer(const std::string& id, const std::string& creationKey) {
    std::lock_guard lock(m_mutex);
    m_players[id] = creationKey;
    if (!m_playerDocs.count(id))
        m_playerDocs[id] = {{"object_type", "player"},
                            {"object_id", id},
                            {"updated_on", NowMs()},
                            {"created_on", NowMs()}};
}

std::vector<json> LoopbackBackend::AnalyticsEvents() const {
    std::lock_guard lock(m_mutex);
    std::vector<json> events;
    for (const Received& r : m_received) {
        // The recorded path keeps its leading slash, unlike the keys of Script() and
        // SetResources(). Signatures are not looked at here, so events of a refused upload are
        // listed too.
        if (r.method != "POST" || r.path != "/analytics_events") continue;
        auto data = r.payload.find("request_data");
        if (data == r.payload.end()) continue;
        // With exceptions turned off, bad text gives a discarded value, which is not an object and
        // is skipped by the next check. The contains() checks must come before each lookup,
        // because operator[] on a const json needs the key to exist.
        const json requestData = json::parse(data->second, nullptr, false);
        if (!requestData.is_object() || !requestData.contains("args")) continue;
        const json& args = requestData["args"];
        if (!args.is_object() || !args.contains("events") || !args["events"].is_array()) continue;
        for (const json& e : args["events"]) events.push_back(e);
    }
    return events;
}

std::string LoopbackBackend::PlayerDocument(const std::string& id) const {
    std::lock_guard lock(m_mutex);
    auto it = m_playerDocs.find(id);
    return it == m_playerDocs.end() ? std::string() : it->second.dump();
}

std::string LoopbackBackend::Sign(const std::string& key, const std::string& data) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLen = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac, &macLen);
    // Base64 turns each started group of 3 bytes into 4 characters: the 32-byte digest needs 4 *
    // ((32 + 2) / 3) = 44. EVP_EncodeBlock also writes a closing NUL, which falls on the string's
    // own terminator.
    std::string out(4 * ((macLen + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), mac,
                                  static_cast<int>(macLen));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Call with m_mutex held. A table set by the test wins over the fixture file, and a path with
// neither gets an empty result instead of an error. Files are read again at each call, so an
// edited fixture takes effect without a restart.
std::string LoopbackBackend::LoadResources(const std::string& path) const {
    if (auto it = m_resources.find(path); it != m_resources.end()) return it->second;
    if (!m_fixtures.empty()) {
        std::string name = path;
        // Nested endpoints become flat file names: "a/b" is read from "a_b.json".
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        std::ifstream in(m_fixtures / (name + ".json"), std::ios::binary);
        if (in) {
            std::stringstream s;
            s << in.rdbuf();
            // Only the fixture file has its placeholders replaced; a table given to SetResources()
            // is returned as it stands.
            return path == "cross-promotion" ? ExpandCrossPromotionUrls(s.str()) : s.str();
        }
    }
    return R"({"hits": {}, "order": []})";
}

void LoopbackBackend::Handle(const httplib::Request& req, httplib::Response& res) {
    Received r;
    r.method = req.method;
    r.path = req.path;
    r.target = req.target;
    r.contentType = req.get_header_value("Content-Type");
    // A repeated query parameter keeps its last value, and a body entry of the same name replaces
    // it below.
    for (const auto& [k, v] : req.params) r.payload[k] = v;
    if (req.method != "GET" && !req.body.empty()) {
        // A body that is not a JSON object adds nothing to the payload; the request is still
        // recorded and answered.
        json body = json::parse(req.body, nullptr, false);
        if (body.is_object()) {
            for (auto it = body.begin(); it != body.end(); ++it)
                r.payload[it.key()] = AsText(it.value());
        }
    }
    // "/users/player-1" becomes "users/player-1", the form used for scripts, resources and
    // BaseUrl(); "/" becomes an empty path.
    const std::string path = req.path.size() > 1 ? req.path.substr(1) : std::string();

    Scenario scenario;
    {
        // A unique_lock, because the stall below has to give up the mutex while it waits.
        std::unique_lock lock(m_mutex);
        if (auto it = m_scripts.find(path); it != m_scripts.end() && !it->second.empty()) {
            scenario = it->second.front();
            it->second.pop_front();
        }
        if (auto id = r.payload.find("auth_player_id"); id != r.payload.end())
            r.playerId = id->second;
        auto hash = r.payload.find("request_data_hash");
        auto data = r.payload.find("request_data");
        r.signaturePresent = hash != r.payload.end();
        if (r.signaturePresent && data != r.payload.end()) {
            auto player = m_players.find(r.playerId);
            json requestData = json::parse(data->second, nullptr, false);
            // The signed text must name this endpoint's address, without the query, so a signature
            // made for one path does not count on another.
            const bool uriMatches = requestData.is_object() && requestData.contains("uri") &&
                                    requestData["uri"].is_string() &&
                                    requestData["uri"].get<std::string>() == BaseUrl(path);
            r.signatureValid = player != m_players.end() && uriMatches &&
                               Sign(player->second, data->second) == hash->second;
        }
        // Recorded before the stall, so a test can see a request whose answer is still held.
        m_received.push_back(r);
        if (scenario.stall) {
            ++m_stalled;
            // Waiting frees the mutex, so other requests and the accessors go on. After 60 seconds
            // the answer is sent even without a release.
            m_released.wait_for(lock, std::chrono::seconds(60),
                                [this] { return m_release || m_stopping; });
            --m_stalled;
            if (m_stopping) return;
        }
    }
    // The lock has ended here because Answer() takes it again. The HTTP status is the scenario's
    // alone: a refusal such as 401 or 404 appears only as the inner code.
    int status = scenario.httpStatus;
    std::string body = Answer(path, r, scenario, status);
    res.status = status;
    if (!body.empty())
        res.set_content(
            body, scenario.body == Scenario::Body::BareText ? "text/html" : "application/json");
}

std::string LoopbackBackend::Answer(const std::string& path, const Received& r, const Scenario& s,
                                    int& status) {
    // The forms other than Envelope return before any state changes: a scripted Empty answer to
    // "POST users" creates no player.
    switch (s.body) {
        case Scenario::Body::Empty:
            return {};
        case Scenario::Body::NotJson:
            return "<<not json>>";
        case Scenario::Body::BareText:
            return "<html><body>Misdirected Request</body></html>";
        case Scenario::Body::MessageForm:
            return json{{"status", s.httpStatus}, {"message", s.message}}.dump();
        case Scenario::Body::NoResponse:
            return R"({"data": 1})";
        case Scenario::Body::BadResponse:
            return json{{"response", "{not json"}}.dump();
        case Scenario::Body::Envelope:
            break;
    }
    // A copy, since the branches below may replace it. Only a plain 200 is refined to 201 or 203;
    // a scripted 500 stays 500 and an absent code stays absent, though the player is still created
    // or updated.
    std::optional<int> code = s.innerCode;
    std::string message = s.message;
    json resources;
    // Creation is the one "users" request that needs no signature, as the client has no key yet.
    // With a player id in the payload it goes through the signature check like the rest.
    const bool creation = r.method == "POST" && path == "users" && r.playerId.empty();
    if (creation) {
        std::lock_guard lock(m_mutex);
        const std::string id = "player-" + std::to_string(m_nextPlayer++);
        const std::string key = Sign("loopback-key", id + std::to_string(NowMs()));
        m_players[id] = key;
        json doc = {{"object_type", "player"},
                    {"object_id", id},
                    {"updated_on", NowMs()},
                    {"created_on", NowMs()}};
        m_playerDocs[id] = doc;
        // The nested braces build an object and an array: "hits" maps "player-1" to its record,
        // and "order" is a list holding "player-1". The creation key is what the client signs with
        // from now on.
        resources = {{"hits", {{id, doc}}}, {"order", {id}}, {"creation_key", key}};
        if (code == 200) code = 201;
    } else if (!r.playerId.empty() && (!r.signaturePresent || !r.signatureValid)) {
        // The backend refuses a request it cannot attribute to the player.
        code = 401;
        message = "Invalid signature";
        // This branch comes before those that read or change player data. A request without a
        // player id is not refused here; it can still get fixture resources.
        resources = json::object();
    } else if (path.rfind("users/", 0) == 0 && (r.method == "GET" || r.method == "PUT")) {
        // The player record: fetched, or updated with the request's arguments.
        std::lock_guard lock(m_mutex);
        // Skips the 6 characters of "users/". A signed player reaches only its own record; another
        // player's id gets the same 404 as an unknown one.
        const std::string id = path.substr(6);
        auto doc = m_playerDocs.find(id);
        if (doc == m_playerDocs.end() || id != r.playerId) {
            code = 404;
            message = "Unknown player";
            resources = json::object();
        } else {
            if (r.method == "PUT") {
                json args;
                if (auto data = r.payload.find("request_data"); data != r.payload.end()) {
                    json requestData = json::parse(data->second, nullptr, false);
                    if (requestData.is_object() && requestData.contains("args"))
                        args = requestData["args"];
                }
                // Only these fields can be changed; other arguments are ignored and fields not
                // sent keep their value. Without usable arguments the record still gets a new
                // "updated_on" and the code 203.
                for (const char* key : {"country", "push_notification_token", "advertising_id",
                                        "vendor_id", "name"}) {
                    if (args.is_object() && args.contains(key)) doc->second[key] = args[key];
                }
                doc->second["updated_on"] = NowMs();
                if (code == 200) code = 203;
            }
            resources = {{"hits", {{id, doc->second}}}, {"order", {id}}};
            json helpers = json::parse(LoadResources("users_helpers"), nullptr, false);
            if (helpers.is_object() && helpers.contains("helper_objects"))
                resources["helper_objects"] = helpers["helper_objects"];
        }
    } else if (!r.playerId.empty() && IsEconomyPath(path)) {
        std::lock_guard lock(m_mutex);
        // The signature is already proven in this branch. The same paths without a player id are
        // served as plain fixtures below.
        resources = EconomyResources(path, r);
    } else {
        std::lock_guard lock(m_mutex);
        resources = json::parse(LoadResources(path), nullptr, false);
        if (resources.is_discarded()) resources = json::object();
    }
    // Adds to an "extra_data" table that is already there instead of replacing it. Resources that
    // are not an object are left alone.
    if (s.freeze && resources.is_object()) resources["extra_data"]["freeze_requests"] = *s.freeze;
    json statusTable = {{"message", message}};
    if (code) statusTable["code"] = *code;
    json inner = {
        {"status", statusTable}, {"resources", resources}, {"time", s.time ? *s.time : NowMs()}};
    (void)status;
    // The inner table is dumped to text and stored as a string, so the client has to parse twice:
    // first the envelope, then the value of "response".
    return json{{"response", inner.dump()}}.dump();
}

// --- The player's bank and inventory: "bank", "inventory", "partial-online-data" ---

bool LoopbackBackend::IsEconomyPath(const std::string& path) {
    return path == "bank" || path == "inventory" || path == "partial-online-data";
}

// Call with m_mutex held. The economy is built at the player's first economy request and kept from
// then on. The returned reference stays valid when other players are added, as std::map does not
// move its entries.
LoopbackBackend::Economy& LoopbackBackend::EconomyOf(const std::string& playerId) {
    auto it = m_economies.find(playerId);
    if (it != m_economies.end()) return it->second;
    Economy economy;
    // A new player starts with the fixture's balances, as the backend's registration gifts.
    for (const char* fixture : {"bank", "inventory"}) {
        json doc = json::parse(LoadResources(fixture), nullptr, false);
        if (!doc.is_object() || !doc.contains("hits") || !doc["hits"].is_object()) continue;
        for (const auto& [id, hit] : doc["hits"].items()) {
            if (!hit.is_object() || !hit.contains("balances") || !hit["balances"].is_object())
                continue;
            auto& into = std::string(fixture) == "bank" ? economy.coins : economy.items;
            // Balances of all hits in a fixture go into one map: a code found in two hits takes
            // the later amount, not the sum. Values that are not integers are skipped.
            for (const auto& [code, value] : hit["balances"].items())
                if (value.is_number_integer()) into[code] = value.get<std::int64_t>();
        }
    }
    return m_economies.emplace(playerId, std::move(economy)).first->second;
}

// The two documents differ in more than their balances: the bank is "bank-player-1" of type
// "bank", the inventory "inventory-player-1" of type "base_inventory", and only the latter names
// its player.
nlohmann::json LoopbackBackend::EconomyDocument(const std::string& playerId, bool bank) {
    Economy& economy = EconomyOf(playerId);
    json balances = json::object();
    for (const auto& [code, value] : bank ? economy.coins : economy.items) balances[code] = value;
    json doc = {{"object_type", bank ? "bank" : "base_inventory"},
                {"object_id", (bank ? "bank-" : "inventory-") + playerId},
                {"updated_on", economy.updatedOn},
                {"created_on", std::int64_t(1700000000000)},
                {"balances", balances}};
    if (!bank) doc["player_id"] = playerId;
    return doc;
}

// Call with m_mutex held. "bank" and "inventory" only read; the remaining path,
// "partial-online-data", applies the uploaded queue first and then reports the result.
nlohmann::json LoopbackBackend::EconomyResources(const std::string& path, const Received& r) {
    Economy& economy = EconomyOf(r.playerId);
    if (path == "bank" || path == "inventory") {
        json doc = EconomyDocument(r.playerId, path == "bank");
        const std::string id = doc["object_id"];
        return {{"hits", {{id, doc}}}, {"order", {id}}, {"helper_objects", json::object()}};
    }
    json args;
    if (auto data = r.payload.find("request_data"); data != r.payload.end()) {
        json requestData = json::parse(data->second, nullptr, false);
        if (requestData.is_object() && requestData.contains("args")) args = requestData["args"];
    }
    bool changed = false;
    if (args.is_object() && args.contains("queue") && args["queue"].is_array()) {
        for (const json& entry : args["queue"]) {
            // A malformed entry is passed over without failing the rest of the upload and without
            // advancing the index.
            if (!entry.is_object() || !entry.contains("mutation_index") ||
                !entry["mutation_index"].is_number_integer() || !entry.contains("parameters") ||
                !entry["parameters"].is_object())
                continue;
            const std::int64_t index = entry["mutation_index"].get<std::int64_t>();
            // An index already applied (a copy sent again) changes nothing.
            if (index <= economy.currentMutationIndex) continue;
            // Entries must come in rising order, and gaps are accepted: after index 2, a queue of
            // 3, 5, 4 applies 3 and 5 and drops 4.
            const json& p = entry["parameters"];
            // Every object type other than "bank" counts as inventory and is looked up by
            // "item_code".
            const bool bank = entry.value("object_type", "") == "bank";
            const char* keyName = bank ? "currency_code" : "item_code";
            if (!p.contains("amount") || !p["amount"].is_number_integer() || !p.contains(keyName) ||
                !p[keyName].is_string())
                continue;
            // An unknown code starts at 0. The amount is a signed change, not a new total, and has
            // no lower limit: 10 with an amount of -15 becomes -5.
            std::int64_t& balance = (bank ? economy.coins : economy.items)[p[keyName]];
            balance += p["amount"].get<std::int64_t>();
            economy.currentMutationIndex = index;
            changed = true;
            ++economy.applied;
        }
    }
    // Keeps the stamp strictly rising even within one millisecond: with 1000 stored and a clock at
    // 1000 it becomes 1001. An upload that changes nothing leaves it as it was.
    if (changed) economy.updatedOn = std::max(economy.updatedOn + 1, NowMs());
    const std::string id = "mutations-" + r.playerId;
    // "current_mutation_index" tells the client how far its journal has been applied, including
    // when the whole queue was a repeat.
    json hit = {{"object_type", "mutation_history_data"},
                {"object_id", id},
                {"updated_on", NowMs()},
                {"current_mutation_index", economy.currentMutationIndex}};
    json helpers = json::object();
    if (args.is_object() && args.contains("returned_object_types") &&
        args["returned_object_types"].is_array()) {
        // Built after the queue was applied, so the documents carry the new balances. Other type
        // names are ignored.
        for (const json& type : args["returned_object_types"]) {
            if (type == "bank" || type == "base_inventory") {
                json doc = EconomyDocument(r.playerId, type == "bank");
                helpers[doc["object_id"].get<std::string>()] = doc;
            }
        }
    }
    return {{"hits", {{id, hit}}}, {"order", {id}}, {"helper_objects", helpers}};
}

// Looks up without creating: the result is empty, not the fixture's balances, until the player's
// first economy request. InventoryOf() behaves the same way.
std::map<std::string, std::int64_t> LoopbackBackend::BankOf(const std::string& playerId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_economies.find(playerId);
    return it == m_economies.end() ? std::map<std::string, std::int64_t>{} : it->second.coins;
}

std::map<std::string, std::int64_t> LoopbackBackend::InventoryOf(
    const std::string& playerId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_economies.find(playerId);
    return it == m_economies.end() ? std::map<std::string, std::int64_t>{} : it->second.items;
}

std::int64_t LoopbackBackend::MutationIndexOf(const std::string& playerId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_economies.find(playerId);
    return it == m_economies.end() ? 0 : it->second.currentMutationIndex;
}

// --- Cross-promotion ---------------------------------------------------------------------

void LoopbackBackend::AddCrossPromotionRoutes() {
    // Group 1 is the file name and group 2 its extension: "/media/ad_1.mp4" gives "ad_1.mp4" and
    // "mp4". A name with a second dot or an upper-case extension does not match and goes to the
    // catch-all handler.
    m_server.Get(R"(/media/([A-Za-z0-9_-]+\.(mp4|webm|png)))",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     ServeCrossPromotionMedia(req, res);
                 });
}

// Bypasses Handle(), so scripts, stalls and signatures have no effect on media; the request is
// still recorded for Requests().
void LoopbackBackend::ServeCrossPromotionMedia(const httplib::Request& req,
                                               httplib::Response& res) {
    Received r;
    r.method = req.method;
    r.path = req.path;
    r.target = req.target;
    {
        std::lock_guard lock(m_mutex);
        m_received.push_back(r);
    }
    // The route's pattern admits only plain names, so nothing outside media/ is reachable.
    const std::string name = req.matches[1];
    const std::string extension = req.matches[2];
    std::ifstream in(m_fixtures / "media" / name, std::ios::binary);
    // Without a fixture folder the path would be relative to the working directory, so an empty
    // folder counts as not found.
    if (m_fixtures.empty() || !in) {
        res.status = 404;
        return;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The route's pattern leaves "png" as the only other extension.
    const char* type = extension == "mp4"    ? "video/mp4"
                       : extension == "webm" ? "video/webm"
                                             : "image/png";
    res.set_content(bytes.str(), type);
}

// Done when the fixture is served, since the port is not known earlier. The inserted address ends
// in a slash, so the fixture writes "media/..." right after the placeholder. The search resumes
// behind the inserted text and does not scan it again.
std::string LoopbackBackend::ExpandCrossPromotionUrls(std::string resources) const {
    const std::string placeholder = "{{BASE_URL}}";
    const std::string base = BaseUrl();
    for (std::size_t at = resources.find(placeholder); at != std::string::npos;
         at = resources.find(placeholder, at + base.size()))
        resources.replace(at, placeholder.size(), base);
    return resources;
}

}  // namespace TestBackend
