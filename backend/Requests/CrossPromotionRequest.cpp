/*
 * Builds the cross-promotion listing, queues it and passes the outcome to the server's delegate.
 * The callbacks reach the delegate through a weak pointer, so an answer that arrives after the
 * server is gone is dropped.
 */
#include "backend/Requests/CrossPromotionRequest.h"

#include "backend/Requests/RequestQueueing.h"

namespace TNServer::Requests {

Request CrossPromotionRequest::Build(const BaseOptions& options) {
    Request request;
    request.method = "GET";
    request.endpoint = ENDPOINT;
    request.cacheToDisk = true;
    options.UpdateArgs(request.requestData.args);
    return request;
}

void CrossPromotionRequest::RequestCrossPromotion(const BaseOptions& options,
                                                  IBackendClient::ErrorCallback onError,
                                                  IBackendClient::ResponseCallback onSuccess,
                                                  IBackendClient::ResponseCallback onCache) {
    AddRequest(Build(options), options.requestGroupId.value_or(""), std::move(onError),
               std::move(onSuccess), std::move(onCache), options.cacheTimeOut);
}

// The delegate's address sits in a shared cell owned by the server; the cell's lifetime, not the
// delegate's, is what callbacks can test, so the delegate must outlive the server.
CrossPromotionServer::CrossPromotionServer(IDelegate* delegate)
    : BaseServer("TNServer.Requests.CrossPromotionServer"),
      m_delegate(delegate),
      m_alive(std::make_shared<IDelegate*>(delegate)) {}

void CrossPromotionServer::GetCrossPromotion(std::int32_t cacheTimeout) {
    BaseOptions options;
    options.cacheTimeOut = cacheTimeout;
    // Callbacks capture this weak pointer instead of the server; a shared one would keep the cell
    // alive and defeat the check.
    std::weak_ptr<IDelegate*> target = m_alive;
    CrossPromotionRequest::RequestCrossPromotion(
        options,
        [target](const TNCore::Utils::JsonTable&) {
            if (auto d = target.lock(); d && *d) (*d)->GetCrossPromotionFailed();
        },
        [target](const ResponseObjectHandler& answer) {
            if (auto d = target.lock(); d && *d) (*d)->GetCrossPromotionSuccess(answer);
        },
        [target](const ResponseObjectHandler& answer) {
            if (auto d = target.lock(); d && *d) (*d)->GetCrossPromotionCache(answer);
        });
}

}  // namespace TNServer::Requests
