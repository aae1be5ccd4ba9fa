// The kit's input helpers fed with pointer events on the manual frame clock: swipe speed,
// distance and angle thresholds, the drag direction pushing a body (and its inversion), and the
// pointer in screen-width units.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "gameplay/Kit/InputHelpers.h"

using namespace Engine;
using TNGameplay::InfinityControls;
using TNGameplay::InputExtension;
using TNGameplay::SwipeDetector;

namespace {

class KitInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        m_world = std::make_unique<World>();
        m_world->Tick(1.f / 60.f);
    }
    void TearDown() override { m_world.reset(); }
    std::unique_ptr<World> m_world;
};

struct SwipeCase {
    std::string name;
    glm::vec2 delta;  // pixels from the press to the release
    float seconds;    // between the press frame and the release frame
    std::string expected;
};

TEST_F(KitInputTest, SwipeSpeedDistanceAndAngleThresholds) {
    auto* swipe = GameObject::Create("Swipe")->AddComponent<SwipeDetector>();
    std::vector<std::string> raised;
    swipe->onSwipeUp.Add(HandlerKey(this, 1), [&] { raised.push_back("up"); });
    swipe->onSwipeDown.Add(HandlerKey(this, 2), [&] { raised.push_back("down"); });
    swipe->onSwipeLeft.Add(HandlerKey(this, 3), [&] { raised.push_back("left"); });
    swipe->onSwipeRight.Add(HandlerKey(this, 4), [&] { raised.push_back("right"); });

    const float r50 = glm::radians(50.f);
    const std::vector<SwipeCase> cases = {
        {"left at 2000 px/s", {-100.f, 0.f}, 0.05f, "left"},
        {"left at 1000 px/s is too slow", {-100.f, 0.f}, 0.1f, ""},
        {"right", {200.f, 10.f}, 0.05f, "right"},
        {"too short though fast", {-50.f, 0.f}, 0.01f, ""},
        {"50 degrees from horizontal goes up",
         {100.f * std::cos(r50), 100.f * std::sin(r50)},
         0.02f,
         "up"},
        {"50 degrees below goes down",
         {-100.f * std::cos(r50), -100.f * std::sin(r50)},
         0.02f,
         "down"},
        {"straight down", {0.f, -300.f}, 0.1f, "down"},
        {"diagonal is neither axis", {100.f, 100.f}, 0.02f, ""},
    };
    const glm::vec2 start(500.f, 800.f);
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        raised.clear();
        // The release frame's time is the press frame's plus that frame's delta.
        Input::FeedPointerDown(start);
        m_world->Tick(1.f / 60.f);
        Input::FeedPointerMove(start + c.delta * 0.5f);
        Input::FeedPointerUp(start + c.delta);
        m_world->Tick(c.seconds);
        m_world->Tick(1.f / 60.f);
        if (c.expected.empty()) {
            EXPECT_TRUE(raised.empty()) << raised.front();
        } else {
            ASSERT_EQ(raised.size(), 1u);
            EXPECT_EQ(raised[0], c.expected);
        }
    }
}

TEST_F(KitInputTest, ExactlyFortyFiveDegreesRaisesNothing) {
    auto* swipe = GameObject::Create("Swipe")->AddComponent<SwipeDetector>();
    int raised = 0;
    for (Event<>* e :
         {&swipe->onSwipeUp, &swipe->onSwipeDown, &swipe->onSwipeLeft, &swipe->onSwipeRight})
        e->Add(HandlerKey(e), [&] { ++raised; });
    // With a wider tolerance the same diagonal is accepted, so only the strict test rejects it.
    for (float tolerance : {45.f, 45.5f}) {
        swipe->m_maxAngleDiff = tolerance;
        raised = 0;
        Input::FeedPointerDown({100.f, 100.f});
        m_world->Tick(0.02f);
        Input::FeedPointerUp({0.f, 200.f});
        m_world->Tick(0.02f);
        m_world->Tick(0.02f);
        EXPECT_EQ(raised, tolerance == 45.f ? 0 : 1) << "tolerance " << tolerance;
    }
}

struct Pushed {
    GameObject* go;
    Rigidbody* body;
    InfinityControls* controls;
};

Pushed MakePushed(InfinityControls::Direction direction, bool lookAt) {
    GameObject* go = GameObject::Create("Pushed");
    go->AddComponent<SphereCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* controls = go->AddComponent<InfinityControls>();
    controls->m_direction = direction;
    controls->m_setLookAt = lookAt;
    controls->m_speed = 100.f;
    return {go, body, controls};
}

TEST_F(KitInputTest, DragPushesBodyAlongDragAndInvertPushesAway) {
    Pushed normal = MakePushed(InfinityControls::Direction::NON_INVERT, true);
    Pushed inverted = MakePushed(InfinityControls::Direction::INVERT, false);
    normal.go->transform()->SetPosition({-5.f, 0.f, 0.f});
    inverted.go->transform()->SetPosition({5.f, 0.f, 0.f});

    Input::FeedPointerDown({540.f, 960.f});
    m_world->Tick(0.02f);
    // The press frame has no drag yet: no direction, and no NaN.
    EXPECT_EQ(normal.controls->GetMoveDirecrtion(), glm::vec3(0.f));
    EXPECT_EQ(normal.controls->GetSpeed(), 100.f);

    Input::FeedPointerMove({740.f, 960.f});  // drag to the right
    for (int i = 0; i < 10; ++i) m_world->Tick(0.02f);
    const glm::vec3 dir = normal.controls->GetMoveDirecrtion();
    EXPECT_NEAR(dir.x, 1.f, 1e-5f);
    EXPECT_NEAR(dir.z, 0.f, 1e-5f);
    EXPECT_GT(normal.body->velocity().x, 0.f);
    EXPECT_LT(inverted.body->velocity().x, 0.f);
    EXPECT_NEAR(std::abs(normal.body->velocity().z), 0.f, 1e-4f);
    // Turned toward its movement (+x), a little more each physics step.
    EXPECT_GT(normal.go->transform()->forward().x, 0.9f);

    Input::FeedPointerMove({540.f, 1160.f});  // up the screen maps to world +z
    m_world->Tick(0.02f);
    EXPECT_NEAR(normal.controls->GetMoveDirecrtion().z, 1.f, 1e-5f);

    Input::FeedPointerUp({540.f, 1160.f});
    m_world->Tick(0.02f);
    m_world->Tick(0.02f);
    EXPECT_EQ(normal.controls->GetMoveDirecrtion(), glm::vec3(0.f));
}

TEST_F(KitInputTest, PointerInScreenWidthUnits) {
    Input::FeedPointerDown({540.f, 1920.f});
    const glm::vec2 p = InputExtension::unescaledMousePosition();
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_NEAR(p.y, 1.7778f, 1e-4f);
    // y is divided by the width too, also on a landscape screen.
    Screen::SetSize(1920, 1080);
    EXPECT_NEAR(InputExtension::unescaledMousePosition().y, 1.f, 1e-6f);
}

}  // namespace
