#pragma once
// A World with a 720 x 1280 screen, a root canvas at the same reference resolution (scale 1, so
// canvas units are pixels) and an event system; helpers to add elements and to tap the screen.

#include "EngineTestSupport.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace EngineTest {

class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Screen::SetSize(720, 1280);
        m_canvas = MakeCanvas("Canvas");
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    }

    Engine::Canvas* MakeCanvas(const std::string& name, Engine::Transform* parent = nullptr) {
        auto* go = Engine::GameObject::Create(name, parent);
        return go->AddComponent<Engine::Canvas>();
    }

    /// An element anchored at the parent's lower-left corner, pivot at its own lower-left, so
    /// `min` is its lower-left corner in the parent.
    Engine::RectTransform* MakeRect(const std::string& name, Engine::Component* parent,
                                    glm::vec2 min, glm::vec2 size) {
        auto* go = Engine::GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<Engine::RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(min);
        return rt;
    }

    Engine::Button* MakeButton(const std::string& name, Engine::Component* parent, glm::vec2 min,
                               glm::vec2 size, std::vector<std::string>* clicks) {
        auto* rt = MakeRect(name, parent, min, size);
        rt->gameObject()->AddComponent<Engine::Image>();
        auto* b = rt->gameObject()->AddComponent<Engine::Button>();
        if (clicks)
            b->onClick.Add(Engine::HandlerKey(b), [clicks, name] { clicks->push_back(name); });
        return b;
    }

    /// Press and release at a pixel, one frame each.
    void Tap(glm::vec2 at) {
        Engine::Input::FeedPointerDown(at);
        Step();
        Engine::Input::FeedPointerUp(at);
        Step();
    }

    Engine::Canvas* m_canvas = nullptr;
};

}  // namespace EngineTest
