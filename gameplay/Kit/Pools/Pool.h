#pragma once
// A pool of clones of one template component. Idle elements wait deactivated under a default
// parent; handing one out moves it under the caller's parent and activates it. A dynamic pool
// clones the template when it runs dry, a fixed one answers none. Main thread only.

#include <deque>

#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace TNGameplay {

class Pool {
public:
    Pool(bool dynamicSize, Engine::Component* templateComponent, int initialSize,
         Engine::Transform* defaultParent)
        : m_template(templateComponent),
          m_dynamicSize(dynamicSize),
          m_defaultParent(defaultParent) {
        for (int i = 0; i < initialSize; ++i) {
            Engine::Component* element = CloneTemplate(false);
            if (!element) break;
            element->gameObject()->SetActive(false);
            m_elements.push_back(element);
        }
    }

    /// An element under the default parent, keeping its world placement.
    template <class T>
    T* GetElement() {
        return GetElement<T>(nullptr, true);
    }

    /// An element under `newParent` (the default parent when null); none when the pool is empty
    /// and fixed, or when the waiting element is not a T.
    template <class T>
    T* GetElement(Engine::Transform* newParent, bool worldPositionStays) {
        Engine::Transform* parent = newParent ? newParent : m_defaultParent.Get();
        Engine::Component* element = nullptr;
        // Elements destroyed while waiting are dropped rather than handed out.
        while (!m_elements.empty() && !element) {
            element = m_elements.front().Get();
            m_elements.pop_front();
        }
        T* typed = nullptr;
        if (element) {
            typed = dynamic_cast<T*>(element);
        } else if (m_dynamicSize) {
            typed = dynamic_cast<T*>(CloneTemplate(worldPositionStays));
        }
        if (!typed) return nullptr;
        typed->transform()->SetParent(parent, worldPositionStays);
        typed->gameObject()->SetActive(true);
        return typed;
    }

    /// Takes an element back: under the default parent, queued, deactivated.
    void ReturnElement(Engine::Component* element) {
        if (!element) return;
        element->transform()->SetParent(m_defaultParent.Get(), true);
        m_elements.push_back(element);
        element->gameObject()->SetActive(false);
    }

    /// Destroys the waiting elements; those handed out stay.
    void Clear() {
        for (auto& ref : m_elements) {
            if (Engine::Component* element = ref.Get())
                Engine::Object::Destroy(element->gameObject());
        }
        m_elements.clear();
    }

    int WaitingCount() const { return static_cast<int>(m_elements.size()); }

private:
    Engine::Component* CloneTemplate(bool worldPositionStays) {
        Engine::Component* source = m_template.Get();
        if (!source) return nullptr;
        Engine::Component* clone = Engine::Instantiate(source, m_defaultParent.Get());
        if (!clone) return nullptr;
        clone->gameObject()->SetName(source->gameObject()->name());
        clone->transform()->SetParent(m_defaultParent.Get(), worldPositionStays);
        return clone;
    }

    std::deque<Engine::Ref<Engine::Component>> m_elements;
    Engine::Ref<Engine::Component> m_template;
    bool m_dynamicSize = false;
    Engine::Ref<Engine::Transform> m_defaultParent;
};

}  // namespace TNGameplay
