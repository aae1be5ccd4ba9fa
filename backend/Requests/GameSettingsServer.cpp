/*
 * Connects the settings request to its delegate: each call to GetGameSettings queues one request
 * whose three callbacks forward to the matching delegate method. The callbacks hold only a weak
 * reference to m_alive, which the server owns, so they fall silent once the server is destroyed.
 */
#include "backend/Requests/GameSettingsServer.h"

#include "backend/Requests/GameSettingsRequest.h"

namespace TNServer::Requests {

GameSettingsServer::GameSettingsServer(IDelegate* delegate, IBackendClient* backend)
    : BaseServer("TNServer.Requests.GameSettingsServer"),
      m_delegate(delegate),
      m_backend(backend),
      m_alive(std::make_shared<IDelegate*>(delegate)) {}

void GameSettingsServer::GetGameSettings(std::int32_t cacheTimeOut) {
    BaseOptions options;
    options.cacheTimeOut = cacheTimeOut;
    // A strong copy here would keep the pointer alive in the queue and defeat the check. It tracks
    // the server's life, not the delegate's, so the delegate must outlive the server.
    std::weak_ptr<IDelegate*> target = m_alive;
    GameSettingsRequest::RequestGameSettings(
        m_backend, options,
        [target](const TNCore::Utils::JsonTable&) {
            // The lock fails once the server is gone; the second test covers a server built with a
            // null delegate.
            if (auto delegate = target.lock(); delegate && *delegate)
                (*delegate)->GetGameSettingsFail();
        },
        [target](const ResponseObjectHandler& answer) {
            if (auto delegate = target.lock(); delegate && *delegate) {
                (*delegate)->GetGameSettingsSuccess(answer);
            }
        },
        [target](const ResponseObjectHandler& answer) {
            if (auto delegate = target.lock(); delegate && *delegate) {
                (*delegate)->GetGameSettingsCache(answer);
            }
        });
}

}  // namespace TNServer::Requests
