#pragma once
// The upload of analytics events to the backend: POST "analytics_events". It is sent also while
// requests are frozen and kept in the disk copy of the queue until it has been sent.

#include <vector>

#include "backend/IBackendClient.h"
#include "backend/Request.h"
#include "backend/Requests/BaseOptions.h"
#include "core/Utils/JsonValue.h"

namespace TNServer::Requests {

class ServerAnalytics {
public:
    static inline const char* const ENDPOINT = "analytics_events";

    class AnalyticsOptions : public BaseOptions {
    public:
        AnalyticsOptions(std::vector<TNCore::Utils::JsonTable> events, bool forceRecordAnalytics)
            : m_events(std::move(events)), m_forceRecordAnalytics(forceRecordAnalytics) {}
        /// The batch of event records.
        std::vector<TNCore::Utils::JsonTable> m_events;
        bool m_forceRecordAnalytics = false;
        /// The base arguments, then "events" and, only when forced, "force_record_analytics": true.
        void UpdateArgs(TNCore::Utils::JsonTable& args) const override;
    };

    static Request Build(const AnalyticsOptions& options);
    /// Queues the upload; either callback may be none.
    static void Send(const AnalyticsOptions& options, IBackendClient::ErrorCallback onError,
                     IBackendClient::ResponseCallback onFinished);
};

}  // namespace TNServer::Requests
