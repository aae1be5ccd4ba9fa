#pragma once
// The house-ad list: GET "cross-promotion", kept in the disk copy of the document cache, and its
// request server for the cross-promotion manager.

#include <cstdint>
#include <memory>

#include "backend/IBackendClient.h"
#include "backend/Request.h"
#include "backend/Requests/BaseOptions.h"
#include "backend/Requests/BaseServer.h"

namespace TNServer {
class ResponseObjectHandler;
}

namespace TNServer::Requests {

class CrossPromotionRequest {
public:
    static inline const char* const ENDPOINT = "cross-promotion";
    static Request Build(const BaseOptions& options);
    static void RequestCrossPromotion(const BaseOptions& options,
                                      IBackendClient::ErrorCallback onError,
                                      IBackendClient::ResponseCallback onSuccess,
                                      IBackendClient::ResponseCallback onCache);
};

class CrossPromotionServer : public BaseServer {
public:
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual void GetCrossPromotionSuccess(const ResponseObjectHandler& answer) = 0;
        virtual void GetCrossPromotionCache(const ResponseObjectHandler& answer) = 0;
        virtual void GetCrossPromotionFailed() = 0;
    };

    explicit CrossPromotionServer(IDelegate* delegate);
    /// Asks for the list; a cached answer younger than `cacheTimeout` (ms) answers at once.
    void GetCrossPromotion(std::int32_t cacheTimeout);

private:
    IDelegate* m_delegate;
    std::shared_ptr<IDelegate*> m_alive;
};

}  // namespace TNServer::Requests
