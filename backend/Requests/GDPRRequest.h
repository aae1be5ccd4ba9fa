#pragma once
// The upload of one consent answer: PUT "gdpr/consent". Fire and forget: it is sent also while
// requests are frozen and kept in the disk copy of the queue until it has been sent.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/Documents/GDPRConsentRecord.h"
#include "backend/IBackendClient.h"
#include "backend/Request.h"
#include "backend/Requests/BaseOptions.h"
#include "backend/Requests/BaseServer.h"

namespace TNServer::Requests {

class GDPR {
public:
    static inline const char* const ENDPOINT = "gdpr";
    static inline const char* const ACTION = "consent";

    class GDPROptions : public BaseOptions {
    public:
        explicit GDPROptions(std::vector<std::shared_ptr<GDPRConsentRecord::Element>> consentList)
            : m_consentList(std::move(consentList)) {}
        std::vector<std::shared_ptr<GDPRConsentRecord::Element>> m_consentList;
        /// The base arguments, then "consent_list": each element's uploadable keys.
        void UpdateArgs(TNCore::Utils::JsonTable& args) const override;
    };

    static Request Build(const GDPROptions& options);
    static void Update(const GDPROptions& options, IBackendClient::ErrorCallback onError,
                       IBackendClient::ResponseCallback onFinished,
                       IBackendClient::ResponseCallback onCache);
};

class GDPRServer : public BaseServer {
public:
    GDPRServer() : BaseServer("TNServer.Requests.GDPRServer") {}

    /// Sends one answer: `version` with "consented" or "refused", answered at `time` (UTC epoch
    /// milliseconds).
    void UpdateGDPRAgreed(const std::string& version, bool agreed, std::int64_t time);
    void UpdatePrivacyPolicyAgreed(const std::string& version, bool agreed, std::int64_t time) {
        UpdateGDPRAgreed(version, agreed, time);
    }
    // The outcome changes nothing on the device.
    static void GDPRSuccess(const ResponseObjectHandler&) {}
    static void GDPRError(const TNCore::Utils::JsonTable&) {}
};

}  // namespace TNServer::Requests
