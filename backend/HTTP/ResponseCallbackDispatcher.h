#pragma once
// Hands finished HTTP exchanges back to their completions from its per-frame update, one by one,
// oldest first, on the main thread. Its queue is synchronised so it may be fed from any thread.

#include <deque>
#include <memory>
#include <mutex>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace TNServer::HTTP {

class Request;

class ResponseCallbackDispatcher : public Engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "HTTPResponseCallbackDispatcher";

    /// The dispatcher of the current World: made on first use on an object that survives scene
    /// loads; none when no World exists.
    static ResponseCallbackDispatcher* Singleton();

    void Enqueue(std::shared_ptr<Request> request);
    void Update() override;
    void OnDestroy() override;

private:
    std::mutex m_mutex;
    std::deque<std::shared_ptr<Request>> requests;
};

}  // namespace TNServer::HTTP
