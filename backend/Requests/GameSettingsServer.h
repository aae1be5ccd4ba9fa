#pragma once
// Request server of the settings document: turns the queue's three outcomes into calls on the
// settings manager.

#include <cstdint>
#include <memory>

#include "backend/IBackendClient.h"
#include "backend/Requests/BaseServer.h"

namespace TNServer {
class ResponseObjectHandler;
}

namespace TNServer::Requests {

class GameSettingsServer : public BaseServer {
public:
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual void GetGameSettingsSuccess(const ResponseObjectHandler& answer) = 0;
        virtual void GetGameSettingsCache(const ResponseObjectHandler& answer) = 0;
        virtual void GetGameSettingsFail() = 0;
    };

    /// `backend` may be none: requests then do nothing.
    GameSettingsServer(IDelegate* delegate, IBackendClient* backend);

    /// Asks for the settings; a cached answer younger than `cacheTimeOut` (milliseconds) answers
    /// at once. The error table is not passed on.
    void GetGameSettings(std::int32_t cacheTimeOut);

private:
    IDelegate* m_delegate;
    IBackendClient* m_backend;
    // Callbacks of requests still queued when the server goes check this and do nothing.
    std::shared_ptr<IDelegate*> m_alive;
};

}  // namespace TNServer::Requests
