/*
 * Queues finished requests under a mutex and completes them from Update in the order they came.
 * The single instance is created on demand while a World exists, and destroying it drops whatever
 * is still queued.
 */
#include "backend/HTTP/ResponseCallbackDispatcher.h"

#include "backend/HTTP/HTTPRequest.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace TNServer::HTTP {

namespace {
Engine::Ref<ResponseCallbackDispatcher> s_singleton;
}

ResponseCallbackDispatcher* ResponseCallbackDispatcher::Singleton() {
    if (ResponseCallbackDispatcher* live = s_singleton.Get()) return live;
    if (!Engine::World::Current()) return nullptr;
    Engine::GameObject* host = Engine::GameObject::Create(OBJECT_NAME);
    Engine::SceneManager::DontDestroyOnLoad(host);
    s_singleton = host->AddComponent<ResponseCallbackDispatcher>();
    return s_singleton.Get();
}

void ResponseCallbackDispatcher::Enqueue(std::shared_ptr<Request> request) {
    std::lock_guard lock(m_mutex);
    requests.push_back(std::move(request));
}

void ResponseCallbackDispatcher::Update() {
    for (;;) {
        std::shared_ptr<Request> next;
        {
            // The lock covers only the removal, so a completion may enqueue again without
            // deadlock. A request added meanwhile is handled in this same update, since the loop
            // runs until the queue is empty.
            std::lock_guard lock(m_mutex);
            if (requests.empty()) return;
            next = std::move(requests.front());
            requests.pop_front();
        }
        // An exception that escaped here would leave the remaining requests undelivered in this
        // update.
        try {
            next->Complete();
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("an HTTP completion threw: ") + e.what());
        } catch (...) {
            Engine::Log::Error("an HTTP completion threw");
        }
    }
}

void ResponseCallbackDispatcher::OnDestroy() {
    std::lock_guard lock(m_mutex);
    requests.clear();
}

}  // namespace TNServer::HTTP
