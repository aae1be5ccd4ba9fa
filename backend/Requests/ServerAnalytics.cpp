/*
 * Turns a batch of event records into a POST request and queues it through the locator's client,
 * with Send calling Build, which lets the options write their own arguments into the request.
 */
#include "backend/Requests/ServerAnalytics.h"

#include "backend/Requests/RequestQueueing.h"

namespace TNServer::Requests {

using TNCore::Utils::JsonList;
using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

void ServerAnalytics::AnalyticsOptions::UpdateArgs(JsonTable& args) const {
    BaseOptions::UpdateArgs(args);
    JsonList events;
    events.reserve(m_events.size());
    // Copies each record, so the options stay intact and can be built into a request again.
    for (const JsonTable& e : m_events) events.emplace_back(e);
    args.Set("events", JsonValue(std::move(events)));
    if (m_forceRecordAnalytics) args.Set("force_record_analytics", JsonValue(true));
}

Request ServerAnalytics::Build(const AnalyticsOptions& options) {
    Request request;
    request.method = "POST";
    request.endpoint = ENDPOINT;
    request.ignoreFrozenRequestsFlag = true;
    request.retryRequestFromDisk = true;
    options.UpdateArgs(request.requestData.args);
    return request;
}

void ServerAnalytics::Send(const AnalyticsOptions& options, IBackendClient::ErrorCallback onError,
                           IBackendClient::ResponseCallback onFinished) {
    // The returned queue key is dropped, so the caller learns the outcome through the two
    // callbacks.
    AddRequest(Build(options), options.requestGroupId.value_or(""), std::move(onError),
               std::move(onFinished), nullptr, options.cacheTimeOut);
}

}  // namespace TNServer::Requests
