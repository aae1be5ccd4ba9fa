/*
 * Turns one consent answer into an upload in the shared request queue. GDPRServer fills a single
 * consent element, GDPROptions writes it into the arguments on top of the base ones, and
 * GDPR::Update builds the request and passes it on with an empty group and a cache time-out of 0.
 */
#include "backend/Requests/GDPRRequest.h"

#include "backend/Requests/RequestQueueing.h"

namespace TNServer::Requests {

using TNCore::Utils::JsonList;
using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

void GDPR::GDPROptions::UpdateArgs(JsonTable& args) const {
    BaseOptions::UpdateArgs(args);
    JsonList list;
    // Null elements are skipped, so {null, e} uploads a list of one. If nothing remains,
    // "consent_list" is still set, as an empty list.
    for (const auto& element : m_consentList) {
        if (element) list.emplace_back(element->GenerateHashTable(true));
    }
    args.Set("consent_list", JsonValue(std::move(list)));
}

Request GDPR::Build(const GDPROptions& options) {
    Request request;
    request.method = "PUT";
    request.endpoint = ENDPOINT;
    request.action = ACTION;
    request.ignoreFrozenRequestsFlag = true;
    request.retryRequestFromDisk = true;
    options.UpdateArgs(request.requestData.args);
    return request;
}

void GDPR::Update(const GDPROptions& options, IBackendClient::ErrorCallback onError,
                  IBackendClient::ResponseCallback onFinished,
                  IBackendClient::ResponseCallback onCache) {
    AddRequest(Build(options), "", std::move(onError), std::move(onFinished), std::move(onCache),
               0);
}

void GDPRServer::UpdateGDPRAgreed(const std::string& version, bool agreed, std::int64_t time) {
    auto element = std::make_shared<GDPRConsentRecord::Element>();
    element->consentID = version;
    element->status = std::string(agreed ? GDPRConsentRecord::Element::CONSENTED
                                         : GDPRConsentRecord::Element::REFUSED);
    element->deviceTime = time;
    // Both handlers are static and capture nothing, so the server object need not outlive the
    // queued request.
    GDPR::Update(GDPR::GDPROptions({element}), &GDPRServer::GDPRError, &GDPRServer::GDPRSuccess,
                 nullptr);
}

}  // namespace TNServer::Requests
