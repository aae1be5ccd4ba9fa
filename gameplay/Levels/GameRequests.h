#pragma once
// The game's own backend documents and the level-list request: one "vantro_level" document per
// level and one "level_order" document that orders them, fetched together from "vantro/levels".

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "backend/IBackendClient.h"
#include "backend/Request.h"
#include "backend/Requests/BaseOptions.h"
#include "backend/Requests/BaseServer.h"
#include "settings/ServerObjectDocument.h"

namespace TNServer {
class ResponseObjectHandler;
}

class GameRequests {
public:
    /// One level of the list (object type "vantro_level"). `clientId` names the level's scene.
    class Level : public TNServer::ServerObjectDocument {
    public:
        static inline const char* const OBJECT_TYPE = "vantro_level";

        TNServer::Text clientId;
        float maxIndicatorSize = 0.f;
        std::int32_t shotCount = 0;
        float minCompletionPercentage = 0.f;
        float indicatorSensitivity = 0.f;

        void AddMappings() override;
    };

    /// The order of the levels (object type "level_order"): the object ids of the level
    /// documents, first level first.
    class LevelOrder : public TNServer::ServerObjectDocument {
    public:
        static inline const char* const OBJECT_TYPE = "level_order";

        TNServer::Array<TNServer::Text> orderedLevelIDs;

        void AddMappings() override;
    };

    /// Request server of the level list: turns the queue's outcomes into calls on its delegate.
    class LevelServer : public TNServer::Requests::BaseServer {
    public:
        class IDelegate {
        public:
            virtual ~IDelegate() = default;
            /// The finished answer and the cached answer both come here.
            virtual void GetLevelsSuccess(const TNServer::ResponseObjectHandler& answer) = 0;
            virtual void GetLevelsFail(const TNCore::Utils::JsonTable& error) = 0;
        };

        /// Milliseconds a cached level list counts as fresh.
        static constexpr std::int32_t CACHE_TIME_OUT = 5000;

        /// The delegate is held weakly: an answer that arrives after its owner released the
        /// handle reaches nobody. An answer still reaches a live delegate when this server is
        /// gone (a newer fetch replaced it).
        explicit LevelServer(std::weak_ptr<IDelegate*> delegate);

        /// Queues the level list through the service locator's backend client (nothing happens
        /// without one).
        void GetLevels();

        void GetLevelsSuccessCallback(const TNServer::ResponseObjectHandler& answer);
        void CacheCallBack(const TNServer::ResponseObjectHandler& answer);
        void GetLevelsFailedCallback(const TNCore::Utils::JsonTable& error);

    private:
        static void Deliver(const std::weak_ptr<IDelegate*>& delegate,
                            const std::function<void(IDelegate&)>& call);
        std::weak_ptr<IDelegate*> m_delegate;
    };

    /// Builder of the "vantro/levels" request.
    class LevelRequest {
    public:
        static inline const char* const ENDPOINT = "vantro/levels";
        static constexpr float RESPONSE_TIME_OUT = -1.f;

        /// The request as queued: GET "vantro/levels", disk caching, the two cache searches and
        /// the options' arguments.
        static TNServer::Request Build(
            const TNServer::Requests::BaseOptions& options,
            const TNServer::CacheSearchCriteria& hitCacheSearch,
            const std::vector<TNServer::CacheSearchCriteria>& helperCacheSearch);
        static void GetLevels(const TNServer::Requests::BaseOptions& options,
                              const TNServer::CacheSearchCriteria& hitCacheSearch,
                              const std::vector<TNServer::CacheSearchCriteria>& helperCacheSearch,
                              TNServer::IBackendClient::ErrorCallback onError,
                              TNServer::IBackendClient::ResponseCallback onSuccess,
                              TNServer::IBackendClient::ResponseCallback onCache);
    };
};
