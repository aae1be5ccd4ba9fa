#pragma once
// How an access object holds one service: a plain object owned by the start-up component, or a
// component that the engine may destroy. Get() reads as none once a component service is gone,
// so no access object ever calls into a destroyed service.

#include "engine/scene/Object.h"

namespace TNCore {

template <class I>
class ServiceHandle {
public:
    ServiceHandle() = default;
    explicit ServiceHandle(I* service) : m_service(service) {
        if (auto* object = dynamic_cast<Engine::Object*>(service)) {
            m_life = Engine::Ref<Engine::Object>(object);
            m_isEngineObject = true;
        }
    }

    /// The service, or none when it was never given or its component was destroyed.
    I* Get() const {
        if (!m_service) return nullptr;
        if (m_isEngineObject && !m_life) return nullptr;
        return m_service;
    }
    explicit operator bool() const { return Get() != nullptr; }

private:
    I* m_service = nullptr;
    Engine::Ref<Engine::Object> m_life;
    bool m_isEngineObject = false;
};

}  // namespace TNCore
