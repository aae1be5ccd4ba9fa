#include "backend/Server.h"

#include <cmath>
#include <cstdio>

#include "backend/Cache/VersionNumber.h"
#include "backend/Documents/CrossPromotionDocuments.h"
#include "backend/Documents/EconomyDocuments.h"
#include "backend/Documents/GDPRConsentRecord.h"
#include "backend/Documents/Player.h"
#include "backend/Requests/PlayersRequest.h"
#include "backend/ServerObjectFactory.h"
#include "backend/ServerSettings.h"
#include "backend/UI/PopupForceUpgrade.h"
#include "core/Utils/Application.h"
#include "core/Utils/Crypto.h"
#include "core/Utils/JsonSerializer.h"
#include "core/Utils/RoutineHelper.h"
#include "core/Utils/TimeUtils.h"
#include "core/Utils/WaitForThreadedTask.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/io/Preferences.h"
#include "engine/scene/World.h"
#include "settings/GameSettings.h"

namespace TNServer {

using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

namespace {
bool IsWrite(const std::string& method) {
    return method != "GET" && method != "HEAD";
}
}  // namespace

Server::Server() : m_serverCache([this] { return GetServerAdjustedEpochTimeMills(); }, this) {}

Server::~Server() {
    // Routines resume into this object: none may outlive it.
    m_queueActive = false;
    if (s_newUserHookOwner == this) {
        s_newUserHookOwner = nullptr;
        Requests::PlayersRequest::SetNewUserCreatedServerCallback(nullptr);
    }
    for (const Engine::RoutineHandle& h : m_routines) StopRoutine(h);
    StopRoutine(m_tickerRoutine);
    for (auto& [key, http] : m_inFlight) {
        if (http) http->Abort();
    }
}

void Server::Initialise(IDelegate* serverDelegate) {
    m_delegate = serverDelegate;
    LoadEnvironment();
    m_authDetails.LoadFromPlayerPreferences();
    if (m_authDetails.authPlayerId.empty()) {
        // Until the backend created the player, every start makes a new install id; it is
        // stored at the next save point.
        m_authDetails.initAuthInstallId(AuthDetails::RandomSeed());
        m_authDetails.authGameEditionId = "android";
    }
    RegisterServerObjects();
    StartQueue();
    AddObjectsTypesToKeepInCache();
    InitialiseCache();
    // The player creation tells this client its new identity before its caller hears of it.
    s_newUserHookOwner = this;
    Requests::PlayersRequest::SetNewUserCreatedServerCallback(
        [this](const ResponseObjectHandler& answer) {
            if (s_newUserHookOwner == this) SaveNewPlayerCreatedAuthDetails(answer);
        });
}

void Server::AddObjectsTypesToKeepInCache() {
    m_objectTypesToKeepInCache.push_back("base_inventory");
    m_objectTypesToKeepInCache.push_back("bank");
}

void Server::InitialiseCache() {
    InitialiseCache(TNCore::Utils::Application::GetApplicationVersion());
}

void Server::InitialiseCache(const std::string& runningVersion) {
    const std::string stored = m_authDetails.authGameEditionVersion;
    if (stored == runningVersion) {
        m_serverCache.LoadCache();
        return;
    }
    m_isNewInstallation = stored.empty();
    Engine::Preferences& prefs = Engine::Preferences::Default();
    if (m_isNewInstallation) {
        prefs.SetString(INSTALLED_ON_VERSION_KEY, runningVersion);
    } else if (!prefs.HasKey(INSTALLED_ON_VERSION_KEY)) {
        prefs.SetString(INSTALLED_ON_VERSION_KEY, stored);
    }
    std::vector<std::string> diffs;
    if (!m_isNewInstallation && m_authDetails.freezeRequests) {
        if (auto list = Engine::Resources::LoadText(ServerCache::DIFF_VERSIONS))
            diffs = DiffVersionsAfter(*list, stored);
    }
    m_isNewVersion = true;
    m_serverCache.CleanAndLoadCache(m_objectTypesToKeepInCache, diffs);
    m_authDetails.authGameEditionVersion = runningVersion;
    if (!m_authDetails.SaveToPlayerPreferences())
        Engine::Log::Warning("backend identity could not be saved after the version change");
}

std::vector<std::string> Server::DiffVersionsAfter(const std::string& listText,
                                                   const std::string& storedVersion) {
    std::vector<std::string> out;
    const auto stored = Cache::VersionNumber::Parse(storedVersion);
    if (!stored) {
        Engine::Log::Warning("stored app version '" + storedVersion +
                             "' is not a version number; no cache diffs applied");
        return out;
    }
    std::size_t start = 0;
    while (start <= listText.size()) {
        std::size_t end = listText.find('\n', start);
        if (end == std::string::npos) end = listText.size();
        std::string line = listText.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (line.empty()) continue;
        const auto version = Cache::VersionNumber::Parse(line);
        if (!version) {
            Engine::Log::Warning("cache diff list line '" + line +
                                 "' is not a version number; skipped");
            continue;
        }
        if (*version > *stored) out.push_back(line);
    }
    return out;
}

void Server::LoadEnvironment() {
    Engine::Preferences& prefs = Engine::Preferences::Default();
    const std::int32_t stored = prefs.GetInt(ENVIRONMENT_PREFERENCE, 0);
    const bool known = stored == static_cast<std::int32_t>(ServerEnviromentID::STAGING) ||
                       stored == static_cast<std::int32_t>(ServerEnviromentID::UAT) ||
                       stored == static_cast<std::int32_t>(ServerEnviromentID::LIVE);
    if (known) {
        m_environment = static_cast<ServerEnviromentID>(stored);
    } else {
        // Not chosen yet, or a value no build knows: live, so a damaged preference cannot send
        // the game to an unknown place.
        if (stored != 0)
            Engine::Log::Warning("unknown backend environment " + std::to_string(stored) +
                                 ", using live");
        m_environment = ServerEnviromentID::LIVE;
        prefs.SetInt(ENVIRONMENT_PREFERENCE, static_cast<std::int32_t>(ServerEnviromentID::LIVE));
        prefs.Save();
    }
    SetURLForEnviroment();
}

void Server::SetURLForEnviroment() {
    const ServerSettings& settings = ServerSettings::Current();
    SetBaseURI(m_environment == ServerEnviromentID::LIVE ? settings.liveBaseURI
                                                         : settings.testBaseURI);
}

void Server::SaveNewPlayerCreatedAuthDetails(const ResponseObjectHandler& answer) {
    m_authDetails.SaveAuth(answer);
}

// --- Signing ----------------------------------------------------------------------------------

JsonTable Server::CreateAuthPayload(Request& request, const std::string& url) const {
    JsonTable payload;
    payload.Set("install_id", JsonValue(m_authDetails.authInstallId));
    payload.Set("game_id", JsonValue(GAME_ID));
    payload.Set("game_edition_id", JsonValue(m_authDetails.authGameEditionId));
    payload.Set("game_edition_version",
                JsonValue(TNCore::Utils::Application::GetApplicationVersion()));
    payload.Set("auth_resource_variant", JsonValue(m_authDetails.authResourceVariant));
    payload.Set("utc_offset", JsonValue(static_cast<std::int64_t>(request.utcOffset)));
    request.requestData.uri = url;
    const std::string data = request.requestData.GetJson().value_or("");
    payload.Set("request_data", JsonValue(data));
    // The signature covers the request data as sent now: a resend to another URL (after an
    // environment switch) carries new request data, so it is signed afresh to stay verifiable.
    if (!m_authDetails.authCreationKey.empty()) {
        request.requestHash = TNCore::Utils::Crypto::GetHMAC(m_authDetails.authCreationKey, data);
    }
    if (request.requestHash && !request.requestHash->empty())
        payload.Set("request_data_hash", JsonValue(*request.requestHash));
    if (!m_authDetails.authPlayerId.empty())
        payload.Set("auth_player_id", JsonValue(m_authDetails.authPlayerId));
    return payload;
}

std::string Server::EscapeURLForMailLink(const std::string& text) {
    const std::string escaped = EscapeURL(text);
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

std::string Server::EscapeURL(const std::string& text) {
    static constexpr std::string_view RESERVED = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c == ' ') {
            out += '+';
        } else if (c < 0x20 || c > 0x7E ||
                   RESERVED.find(static_cast<char>(c)) != std::string_view::npos) {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Server::SerializePayload(const JsonTable& payload) {
    std::string out;
    for (const auto& member : payload) {
        std::string value;
        if (const std::string* s = member.value.GetString()) {
            value = *s;
        } else if (member.value.IsAbsent()) {
            value = "null";
        } else {
            value = TNCore::Utils::JsonSerializer::JsonEncode(member.value).value_or("null");
        }
        out += EscapeURL(member.key) + "=" + EscapeURL(value) + "&";
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// --- Routines -----------------------------------------------------------------------------------

Engine::RoutineHandle Server::Run(Engine::Routine routine) {
    if (!Engine::World::Current()) return {};
    TNCore::Utils::RoutineHelper* helper = TNCore::Utils::RoutineHelper::Instance();
    if (!helper) return {};
    Engine::RoutineHandle handle = helper->Run(std::move(routine));
    // Forget routines that ended, so the list stays small.
    std::erase_if(m_routines, [](const Engine::RoutineHandle& h) { return !h.IsRunning(); });
    if (handle.IsRunning()) m_routines.push_back(handle);
    return handle;
}

void Server::StopRoutine(const Engine::RoutineHandle& handle) {
    if (!handle.IsRunning()) return;
    if (TNCore::Utils::RoutineHelper* helper = TNCore::Utils::RoutineHelper::Instance())
        helper->Stop(handle);
}

// --- Queue --------------------------------------------------------------------------------------

void Server::StartQueue() {
    if (m_queueActive) return;
    m_queueActive = true;
    m_tickerRoutine = Run(QueueTicker());
}

Engine::Routine Server::QueueTicker() {
    while (m_queueActive) {
        co_await Engine::WaitRealSeconds{m_networkLoss ? QUEUE_REFRESH_TIME_NO_NETWORK
                                                       : QUEUE_REFRESH_TIME};
        if (!m_queuePaused) CheckQueue();
    }
}

void Server::CheckQueue() {
    if (m_requestQueue.Empty()) return;
    bool sent = false;
    bool inProgress = false;
    for (const std::string& key : m_requestQueue.Keys()) {
        QueueItem* item = m_requestQueue.Find(key);
        if (!item) continue;
        if (item->status == QueueStatus::NEW_REQUEST || item->status == QueueStatus::REPEAT ||
            item->status == QueueStatus::REFRESH) {
            try {
                AuthRequest(key);
                sent = true;
            } catch (const std::exception& e) {
                Engine::Log::Warning("backend request to '" +
                                     item->uri.substr(0, item->uri.find('?')) +
                                     "' could not be sent: " + e.what());
            } catch (...) {
                Engine::Log::Warning("backend request to '" + item->uri + "' could not be sent");
            }
        }
        item = m_requestQueue.Find(key);
        if (item && item->status == QueueStatus::IN_PROGRESS) inProgress = true;
    }
    if (!sent && !inProgress) m_requestQueue.Clear();
}

void Server::AuthRequest(const std::string& queueKey) {
    QueueItem* item = m_requestQueue.Find(queueKey);
    if (!item) return;
    Request& request = item->request;
    const std::string url =
        CreateAuthURLPrefix(request.endpoint, request.uriObject, request.action);
    item->uri = url;
    JsonTable payload = CreateAuthPayload(request, url);
    if (request.unAuthPayload) {
        for (const auto& member : *request.unAuthPayload) payload.Set(member.key, member.value);
    }
    const bool get = request.method == "GET";
    if (get) {
        item->uri = url + "?" + SerializePayload(payload);
    } else if (!m_authDetails.authPlayerId.empty()) {
        item->uri = url + "?auth_player_id=" + EscapeURL(m_authDetails.authPlayerId);
    }
    const std::string method = request.doHeadRequest ? std::string("HEAD") : request.method;
    std::shared_ptr<HTTP::Request> http =
        get || request.doHeadRequest ? std::make_shared<HTTP::Request>(method, item->uri)
                                     : std::make_shared<HTTP::Request>(method, item->uri, payload);
    item->status = QueueStatus::IN_PROGRESS;
    std::erase_if(m_inFlight, [&](const auto& p) { return p.first == queueKey; });
    m_inFlight.emplace_back(queueKey, http);

    // Every exchange ends: the transport time-out (a setting) bounds the wait for an answer, and a
    // shorter response time-out of the request wins.
    const float transport = ServerSettings::Current().transportTimeoutSeconds;
    float limit = transport > 0.f ? transport : 0.f;
    if (item->responseTimeout > 0.f && (limit <= 0.f || item->responseTimeout < limit))
        limit = item->responseTimeout;
    StopRoutine(item->timeoutRoutine);
    if (limit > 0.f)
        item->timeoutRoutine =
            Run(TimeoutRequest(queueKey, limit, REQUEST_TIMEOUT, TIMEOUT_MESSAGE));

    const long transportMs =
        transport > 0.f ? static_cast<long>(std::ceil(transport * 1000.f)) + 5000 : 0;
    http->Send([this, queueKey](
                   HTTP::Request& done) { HandleResponse(queueKey, done.shared_from_this()); },
               transportMs);
}

Engine::Routine Server::TimeoutRequest(std::string queueKey, float seconds, std::int32_t code,
                                       std::string message) {
    co_await Engine::WaitRealSeconds{seconds};
    QueueItem* item = m_requestQueue.Find(queueKey);
    if (!item || item->status != QueueStatus::IN_PROGRESS) co_return;
    for (auto& [key, http] : m_inFlight) {
        if (key == queueKey && http) http->Abort();
    }
    std::erase_if(m_inFlight, [&](const auto& p) { return p.first == queueKey; });
    item->timeoutRoutine = {};
    HandleError(queueKey, MakeError(code, message), QueueStatus::TIMEOUT);
}

void Server::DoOnApplicationPause(bool paused) {
    if (!paused) return;
    WriteOutCache(false);
    if (!m_queuePaused) CheckQueue();
}

// --- Answers ------------------------------------------------------------------------------------

void Server::HandleResponse(const std::string& queueKey, std::shared_ptr<HTTP::Request> http) {
    bool current = false;
    for (const auto& [key, h] : m_inFlight) current = current || (key == queueKey && h == http);
    // An exchange that is no longer the entry's own (timed out, resent) is dropped.
    if (!current) return;
    Run(ProcessResponseRecieved(std::move(http), queueKey));
}

Engine::Routine Server::ProcessResponseRecieved(std::shared_ptr<HTTP::Request> http,
                                                std::string queueKey) {
    std::erase_if(m_inFlight,
                  [&](const auto& p) { return p.first == queueKey && p.second == http; });
    QueueItem* item = m_requestQueue.Find(queueKey);
    if (!item || item->status == QueueStatus::TIMEOUT) co_return;
    StopRoutine(item->timeoutRoutine);
    item->timeoutRoutine = {};
    if (item->status == QueueStatus::CANCELED) co_return;
    if (item->status != QueueStatus::IN_PROGRESS) co_return;
    if (CheckServerKnownErrors(*http, queueKey)) co_return;

    const HTTP::Response& response = http->response;
    if (!response.received) {
        // No answer at all (no connection, reset, TLS refused): the ticker slows down until an
        // exchange gets an answer again, and the entry is tried again, up to the limit.
        m_networkLoss = true;
        Engine::Log::Warning("backend request to '" + item->uri.substr(0, item->uri.find('?')) +
                             "' got no answer: " + response.message);
        RetryQueueItem(queueKey, false);
        co_return;
    }

    m_networkLoss = false;
    auto outer = std::make_shared<JsonValue>();
    {
        TNCore::Utils::WaitForThreadedTask task([outer, text = response.text] {
            *outer = TNCore::Utils::JsonSerializer::JsonDecode(text);
        });
        co_await task.Wait();
    }
    item = m_requestQueue.Find(queueKey);
    if (!item || item->status != QueueStatus::IN_PROGRESS) co_return;
    const JsonTable* body = outer->GetTable();
    if (!body) {
        HandleError(queueKey, MakeError(response.status, response.message), QueueStatus::ERROR);
        co_return;
    }
    if (const JsonValue* message = body->Find("message")) {
        const JsonValue* status = body->Find("status");
        const std::int32_t code = status && status->GetInt() ? *status->GetInt() : response.status;
        const std::optional<std::string> text =
            message->GetString() ? std::optional<std::string>(*message->GetString()) : std::nullopt;
        HandleError(queueKey, MakeError(code, text), QueueStatus::ERROR);
        co_return;
    }
    const JsonValue* inner = body->Find("response");
    if (!inner || !inner->GetString()) {
        HandleError(queueKey,
                    MakeError(NO_CODE_RETURNED, std::string("Answer without a response text")),
                    QueueStatus::ERROR);
        co_return;
    }
    auto decoded = std::make_shared<JsonValue>();
    {
        TNCore::Utils::WaitForThreadedTask task([decoded, text = *inner->GetString()] {
            *decoded = TNCore::Utils::JsonSerializer::JsonDecode(text);
        });
        co_await task.Wait();
    }
    item = m_requestQueue.Find(queueKey);
    if (!item || item->status != QueueStatus::IN_PROGRESS) co_return;
    if (!decoded->GetTable()) {
        HandleError(
            queueKey,
            MakeError(NO_CODE_RETURNED, std::string("Answer response is not a JSON object")),
            QueueStatus::ERROR);
        co_return;
    }
    HandleInnerAnswer(queueKey, *decoded->GetTable());
}

void Server::HandleInnerAnswer(const std::string& queueKey, const JsonTable& inner) {
    QueueItem* item = m_requestQueue.Find(queueKey);
    if (!item) return;
    if (const JsonValue* time = inner.Find("time")) {
        double t = 0;
        if (time->TryGetNumber(t) && std::isfinite(t)) {
            m_lastServerTimeOffset =
                static_cast<std::int64_t>(t) - TNCore::Utils::TimeUtils::GetEpochTimeMills();
        }
    }
    const JsonValue* statusValue = inner.Find("status");
    const JsonTable* status = statusValue ? statusValue->GetTable() : nullptr;
    if (statusValue && !status) {
        HandleError(queueKey,
                    MakeError(NO_CODE_RETURNED, std::string("Answer status is not a table")),
                    QueueStatus::ERROR);
        return;
    }
    std::int32_t code = NO_CODE_RETURNED;
    if (status) {
        if (const JsonValue* c = status->Find("code")) {
            if (const auto* i = c->GetInt()) code = *i;
        }
    }
    const JsonValue* resources = inner.Find("resources");
    if (CheckStatusCodeSuccess(code)) {
        const JsonTable* resTable = resources ? resources->GetTable() : nullptr;
        const JsonValue* extra = resTable ? resTable->Find("extra_data") : nullptr;
        const bool frozen = ShouldFreezeRequests(extra);
        if (!resTable) {
            HandleError(queueKey,
                        MakeError(NO_CODE_RETURNED, std::string("Success without resources")),
                        QueueStatus::ERROR);
            return;
        }
        if (frozen && !item->request.ignoreFrozenRequestsFlag) {
            // Requests are frozen from now on; the callers of this one still get an outcome, from
            // the answer itself, so nobody waits for ever.
            Engine::Log::Info("backend requests are frozen");
        }
        if (item->dependantObject && item->dependantObject->objectID)
            m_serverCache.RemoveObject(*item->dependantObject->objectID);
        HandleAnswer(queueKey, *resTable);
        return;
    }
    if (code == NOTHING) {
        // Inner code 0 carries no outcome; the entry still ends so it never stays in progress.
        HandleError(queueKey, MakeError(NOTHING, std::string("Answer without an outcome")),
                    QueueStatus::ERROR);
        return;
    }
    const JsonValue* message = status ? status->Find("message") : nullptr;
    std::optional<std::string> text;
    if (message && message->GetString()) text = *message->GetString();
    HandleError(queueKey, MakeError(code, text, resources), QueueStatus::ERROR);
}

bool Server::ShouldFreezeRequests(const JsonValue* extraData) {
    const JsonTable* extra = extraData ? extraData->GetTable() : nullptr;
    const JsonValue* flag = extra ? extra->Find("freeze_requests") : nullptr;
    // Only an explicit true freezes: "freeze_requests": false must not stop the game's traffic.
    m_authDetails.freezeRequests = flag && flag->GetBool() && *flag->GetBool();
    return m_authDetails.freezeRequests;
}

void Server::RetryQueueItem(const std::string& queueKey, bool forced) {
    QueueItem* item = m_requestQueue.Find(queueKey);
    if (!item) return;
    if (forced || item->numRetries < MAX_RETRIES || item->dependantObject) {
        item->status = QueueStatus::REPEAT;
        ++item->numRetries;
        return;
    }
    HandleError(queueKey, MakeError(NETWORK_LOSS, std::string(RETRIES_MESSAGE)),
                QueueStatus::ERROR);
}

bool Server::CheckServerKnownErrors(const HTTP::Request& http, const std::string& queueKey) {
    if (m_queuePaused) return false;
    QueueItem* item = m_requestQueue.Find(queueKey);
    if (!item) return false;
    switch (http.response.status) {
        case PROCESSING:
            m_queuePaused = true;
            Run(ProcessingPauseTicker());
            RetryQueueItem(queueKey, true);
            return true;
        case LIVE_REDIRECT_ERROR: {
            // Only the backend's own envelope moves the client to another environment; a bare 421
            // from a front end or proxy is an ordinary error.
            auto v = TNCore::Utils::JsonSerializer::JsonDecode(http.response.text);
            const JsonTable* t = v.GetTable();
            if (!t || !t->Find("response")) return false;
            ProcessRedirect();
            RetryQueueItem(queueKey, true);
            return true;
        }
        case VERSION_ERROR:
            m_queuePaused = true;
            ProcessUpdateAvailable();
            // The entry ends here: nothing will be sent before a restart, and its callers learn it.
            HandleError(queueKey, MakeError(VERSION_ERROR, std::string("Upgrade required")),
                        QueueStatus::ERROR);
            return true;
        case MAINTENANCE_ERROR:
        case SOFT_SERVER_MAINTENANCE:
            m_queuePaused = true;
            RetryQueueItem(queueKey, true);
            return true;
        case LOCKED:
            m_queuePaused = true;
            HandleError(queueKey, MakeError(LOCKED, std::string("Player locked")),
                        QueueStatus::ERROR);
            return true;
        default:
            return false;
    }
}

Engine::Routine Server::ProcessingPauseTicker() {
    co_await Engine::WaitRealSeconds{PROCESSING_PAUSE_TIME};
    m_queuePaused = false;
}

void Server::ProcessRedirect() {
    m_queuePaused = true;
    if (m_environment == ServerEnviromentID::LIVE)
        m_environment = ServerEnviromentID::UAT;
    else if (m_environment == ServerEnviromentID::UAT)
        m_environment = ServerEnviromentID::STAGING;
    Engine::Preferences& prefs = Engine::Preferences::Default();
    prefs.SetInt(ENVIRONMENT_PREFERENCE, static_cast<std::int32_t>(m_environment));
    prefs.Save();
    SetURLForEnviroment();
    m_queuePaused = false;
}

void Server::ProcessUpdateAvailable() {
    Engine::Log::Warning("backend demands an upgrade; requests stop until the game restarts");
    const std::string popup = m_delegate ? m_delegate->GetForceUpgradePopUp() : std::string();
    if (!popup.empty()) TNCore::UI::PopUpBase::ShowPopup<UI::PopupForceUpgrade>(popup, nullptr);
}

void Server::RegisterServerObjects() {
    // The game's types first: the first registration of a name wins.
    if (m_delegate) m_delegate->RegisterServerObjects();
    using namespace Requests;
    ServerObjectFactory::RegisterType<Player>("player");
    ServerObjectFactory::RegisterType<TNGameSettings::GameSettings>("game");
    ServerObjectFactory::RegisterType<Product>("product");
    ServerObjectFactory::RegisterType<Bank>("bank");
    ServerObjectFactory::RegisterType<Currency>("currency");
    ServerObjectFactory::RegisterType<ProductCategory>("product_category");
    ServerObjectFactory::RegisterType<InventoryItem>("inventory_item");
    ServerObjectFactory::RegisterType<Inventory>("base_inventory");
    ServerObjectFactory::RegisterType<InventoryGroup>("inventory_group");
    ServerObjectFactory::RegisterType<InventoryCategory>("inventory_item_category");
    ServerObjectFactory::RegisterType<PurchaseRule>("purchase_rule");
    ServerObjectFactory::RegisterType<ItemRarity>("item_rarity");
    ServerObjectFactory::RegisterType<MutationHistoryData>("mutation_history_data");
    ServerObjectFactory::RegisterType<ProductSpecialOffer>("product_special_offer");
    ServerObjectFactory::RegisterType<CrossPromotionAd>("cross_promotion_ad");
    ServerObjectFactory::RegisterType<CrossPromotionLocationInfo>("cross_promotion_location");
    ServerObjectFactory::RegisterType<GDPRConsentRecord>("gdpr_consent_record");
}

void Server::SetBaseURI(std::string uri) {
    if (!uri.empty() && uri.back() != '/') uri += '/';
    m_baseURI = std::move(uri);
}

std::int64_t Server::GetServerAdjustedEpochTimeMills() const {
    return TNCore::Utils::TimeUtils::GetEpochTimeMills() + m_lastServerTimeOffset;
}

std::string Server::CreateAuthURLPrefix(const std::string& endpoint, const Text& object,
                                        const Text& action) const {
    std::string url = m_baseURI + endpoint;
    if (object && !object->empty()) url += "/" + *object;
    if (action && !action->empty()) url += "/" + *action;
    return url;
}

std::optional<std::string> Server::CreateQueueKey(const QueueItem& item) const {
    auto json = TNCore::Utils::JsonSerializer::JsonEncode(JsonValue(item.request.requestData.args));
    if (!json || json->empty()) return std::nullopt;
    // A write must never share an entry or a cached answer with a read of the same URL, so its
    // method is part of the key; reads keep the plain key.
    const std::string key =
        IsWrite(item.request.method) ? item.request.method + " " + item.uri : item.uri;
    return TNCore::Utils::Crypto::GetHMAC(key, *json);
}

JsonTable Server::MakeError(std::int32_t code, const std::optional<std::string>& status,
                            const JsonValue* resources) {
    JsonTable t;
    t.Set("code", JsonValue(code));
    t.Set("status", status ? JsonValue(*status) : JsonValue());
    if (resources) t.Set("resources", *resources);
    return t;
}

std::string Server::QueueRequest(const Request& requestIn, const std::string& requestGroupId,
                                 ErrorCallback onError, ResponseCallback onFinished,
                                 ResponseCallback onCache, std::int64_t cacheTimeOut,
                                 float responseTimeOut) {
    QueueItem item;
    item.request = requestIn;
    item.request.utcOffset = m_lastServerTimeOffset;
    const bool maySend = item.request.forceDoRequest || !m_authDetails.authPlayerId.empty();
    item.creationTimeStamp = TNCore::Utils::TimeUtils::GetEpochTimeMills();
    item.uri =
        CreateAuthURLPrefix(item.request.endpoint, item.request.uriObject, item.request.action);
    item.callbacks.push_back(QueueCallbacks{onError, onFinished, onCache, requestGroupId});
    item.cacheTimeout = cacheTimeOut;
    item.responseTimeout = responseTimeOut;
    item.status = QueueStatus::NEW_REQUEST;
    auto key = CreateQueueKey(item);
    if (!key) {
        // An empty key would merge unrelated requests: this one gets an outcome of its own.
        Engine::Log::Error("backend request to '" + item.uri +
                           "' not queued: its arguments cannot be written as JSON");
        if (onError)
            onError(MakeError(NO_CODE_RETURNED,
                              std::string("Request arguments cannot be written as JSON")));
        return {};
    }
    item.cacheKey = *key;
    const bool write = IsWrite(item.request.method);

    if (auto answer = m_serverCache.GetCachedObjectHandler(item)) {
        item.request.cachedTimestamp = answer->GetCreationTime();
        answer->SetWriteToDisk(item.request.cacheToDisk);
        bool fresh = GetServerAdjustedEpochTimeMills() - answer->GetCreationTime() < cacheTimeOut;
        if (m_authDetails.freezeRequests && !item.request.ignoreFrozenRequestsFlag) fresh = true;
        // A write is only done by sending it: a cached copy never stands in for its success.
        if (write) fresh = false;
        if (fresh) {
            if (onFinished) onFinished(*answer);
            return item.cacheKey;
        }
        if (onCache) {
            try {
                onCache(*answer);
            } catch (const std::exception& e) {
                Engine::Log::Warning(std::string("a cache callback threw: ") + e.what());
            } catch (...) {
                Engine::Log::Warning("a cache callback threw");
            }
        }
    }
    if (!maySend) return item.cacheKey;
    if (m_authDetails.freezeRequests && !item.request.ignoreFrozenRequestsFlag)
        return item.cacheKey;

    const std::string queueKey = item.cacheKey;
    if (QueueItem* existing = m_requestQueue.Find(queueKey);
        existing && IsActive(existing->status)) {
        existing->callbacks.push_back(item.callbacks.front());
    } else {
        m_requestQueue.Set(queueKey, std::move(item));
    }
    return queueKey;
}

bool Server::KeyExistsAndIsActive(const std::string& queueKey) const {
    const QueueItem* item = m_requestQueue.Find(queueKey);
    return item && IsActive(item->status);
}

void Server::UnqueueRequest(const std::string& queueKey) {
    QueueItem* item = m_requestQueue.Find(queueKey);
    if (!item || !IsActive(item->status)) return;
    item->callbacks.clear();
    if (item->ditchRequestIfCanceled) item->status = QueueStatus::CANCELED;
}

void Server::CancelGroupRequest(const std::string& groupId) {
    for (const std::string& key : m_requestQueue.Keys()) {
        QueueItem* item = m_requestQueue.Find(key);
        for (std::size_t i = item->callbacks.size(); i-- > 0;) {
            if (item->callbacks[i].group == groupId)
                item->callbacks.erase(item->callbacks.begin() + static_cast<long>(i));
        }
        if (item->ditchRequestIfCanceled && item->callbacks.empty())
            item->status = QueueStatus::CANCELED;
    }
}

void Server::MarkRequestAsTrashable(const std::string& queueKey, bool trashable) {
    if (QueueItem* item = m_requestQueue.Find(queueKey)) item->ditchRequestIfCanceled = trashable;
}

bool Server::HandleAnswer(const std::string& queueKey, const JsonTable& resources) {
    QueueItem* item = m_requestQueue.Find(queueKey);
    if (!item || !IsActive(item->status)) return false;
    RecordResult error = RecordResult::Ok();
    auto answer = m_serverCache.CreateObjectHandler(resources, *item, &error);
    if (!answer) {
        Engine::Log::Warning("backend answer for '" + item->uri +
                             "' cannot be read: " + error.Describe());
        return HandleError(queueKey,
                           MakeError(NO_CODE_RETURNED, "Malformed answer: " + error.Describe()),
                           QueueStatus::ERROR);
    }
    item->status = QueueStatus::FINISHED;
    // Callbacks may queue new requests: work on a copy.
    const std::vector<QueueCallbacks> callbacks = item->callbacks;
    for (const QueueCallbacks& c : callbacks) {
        if (c.finished) c.finished(*answer);
    }
    return true;
}

bool Server::HandleError(const std::string& queueKey, const JsonTable& error, QueueStatus status) {
    QueueItem* item = m_requestQueue.Find(queueKey);
    if (!item || !IsActive(item->status)) return false;
    item->status = status;
    const std::vector<QueueCallbacks> callbacks = item->callbacks;
    for (const QueueCallbacks& c : callbacks) {
        if (c.error) c.error(error);
    }
    return true;
}

void Server::WriteOutCache(bool threaded) {
    (void)m_serverCache.WriteOutSerializeCache(threaded);
}

}  // namespace TNServer
