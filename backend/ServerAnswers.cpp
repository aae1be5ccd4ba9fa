// The answers: the status codes the queue handles itself, the envelope and inner answer decoded
// off the main thread, the freeze flag, retries, and the delivery of outcomes to the callers.
#include <cmath>
#include <exception>

#include "backend/Server.h"
#include "backend/UI/PopupForceUpgrade.h"
#include "core/Utils/JsonSerializer.h"
#include "core/Utils/TimeUtils.h"
#include "core/Utils/WaitForThreadedTask.h"
#include "engine/io/Log.h"

namespace TNServer {

using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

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
    if (response.tooLarge) {
        // The answer arrived and would arrive the same way again: a final error, not a network
        // loss to retry.
        Engine::Log::Warning("backend answer for '" + item->uri.substr(0, item->uri.find('?')) +
                             "' refused: " + response.message);
        HandleError(queueKey, MakeError(NO_CODE_RETURNED, response.message), QueueStatus::ERROR);
        co_return;
    }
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
        // Beyond 2^53 ms (some 285,000 years) a time is no clock's: converting it, or the offset
        // and every server-adjusted time made from it, would overflow.
        constexpr double MAX_TIME_MS = 9007199254740992.0;
        double t = 0;
        if (time->TryGetNumber(t) && std::isfinite(t) && std::fabs(t) <= MAX_TIME_MS) {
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
            // The backend froze requests with this answer: the entry ends, but its answer is
            // neither stored nor handed to its callers; they live on the cache from now on.
            Engine::Log::Info("backend requests are frozen");
            item->status = QueueStatus::FINISHED;
            return;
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
    // The key freezes whatever its value, except a literal false: a backend that writes the
    // flag out as false means "not frozen", and reading it as a freeze would stop the game's
    // traffic until the next answer that leaves the key out.
    const bool literalFalse = flag && flag->GetBool() && !*flag->GetBool();
    m_signer.Identity().freezeRequests = flag && !literalFalse;
    return m_signer.Identity().freezeRequests;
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
            // Nothing is sent before a restart; the entry stays in progress without a callback.
            m_queuePaused = true;
            ProcessUpdateAvailable();
            return true;
        case MAINTENANCE_ERROR:
        case SOFT_SERVER_MAINTENANCE:
            m_queuePaused = true;
            RetryQueueItem(queueKey, true);
            return true;
        case LOCKED:
            // As for an upgrade: paused until a restart, the entry stays in progress.
            m_queuePaused = true;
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
    m_environments.Redirect();
    m_queuePaused = false;
}

void Server::ProcessUpdateAvailable() {
    Engine::Log::Warning("backend demands an upgrade; requests stop until the game restarts");
    const std::string popup = m_delegate ? m_delegate->GetForceUpgradePopUp() : std::string();
    if (!popup.empty()) TNCore::UI::PopUpBase::ShowPopup<UI::PopupForceUpgrade>(popup, nullptr);
}

bool Server::HandleAnswer(const std::string& queueKey, const JsonTable& resources) {
    QueueItem* item = m_requestQueue.Find(queueKey);
    if (!item || !IsActive(item->status)) return false;
    RecordResult error = RecordResult::Ok();
    auto answer = m_serverCache.CreateObjectHandler(resources, *item, &error);
    if (!answer) {
        // The query of a signed request carries its signature and player id: never logged.
        Engine::Log::Warning("backend answer for '" + item->uri.substr(0, item->uri.find('?')) +
                             "' cannot be read: " + error.Describe());
        return HandleError(queueKey,
                           MakeError(NO_CODE_RETURNED, "Malformed answer: " + error.Describe()),
                           QueueStatus::ERROR);
    }
    item->status = QueueStatus::FINISHED;
    // Callbacks may queue new requests: work on a copy.
    const std::vector<QueueCallbacks> callbacks = item->callbacks;
    // A caller whose callback throws must not cost the callers after it their answer. The
    // callbacks may queue requests, so the entry is not looked at again.
    const std::string where = item->uri.substr(0, item->uri.find('?'));
    for (const QueueCallbacks& c : callbacks) {
        if (!c.finished) continue;
        try {
            c.finished(*answer);
        } catch (const std::exception& e) {
            Engine::Log::Warning("a finished callback of '" + where + "' threw: " + e.what());
        } catch (...) {
            Engine::Log::Warning("a finished callback of '" + where + "' threw");
        }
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

JsonTable Server::MakeError(std::int32_t code, const std::optional<std::string>& status,
                            const JsonValue* resources) {
    JsonTable t;
    t.Set("code", JsonValue(code));
    t.Set("status", status ? JsonValue(*status) : JsonValue());
    if (resources) t.Set("resources", *resources);
    return t;
}

}  // namespace TNServer
