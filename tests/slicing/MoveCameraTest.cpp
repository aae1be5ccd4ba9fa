// The free sample camera: per-frame moves in its own space from the keys, and turning while the
// right mouse button is held.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "slicing/samples/MoveCamera.h"

namespace {

using Engine::Input;
using Engine::KeyCode;
using Gorvane::ObjectSlicerSamples::MoveCamera;

class MoveCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_object = Engine::GameObject::Create("Camera");
        m_camera = m_object->AddComponent<MoveCamera>();
        m_world.Tick(1.f / 60.f);
    }
    glm::vec3 Position() const { return m_object->transform()->position(); }
    // The text names the case in a failure message, because many checks share these lines.
    void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
    }

    // GameObject::Create is given no world, so one must exist before SetUp calls it. As a member
    // it is built with the fixture, ahead of SetUp.
    Engine::World m_world;
    Engine::GameObject* m_object = nullptr;
    MoveCamera* m_camera = nullptr;
};

TEST_F(MoveCameraTest, EachKeyMovesAHundredthOfTheSpeedPerFrameInTheCamerasOwnSpace) {
    // Turned a quarter to the right: its forward is world +X, its right world -Z.
    m_object->transform()->SetEulerAngles({0, 90, 0});
    // A step of 0.04 is a hundredth of a speed of 4, the component's own value here, since this
    // test sets none.
    const struct {
        KeyCode key;
        glm::vec3 perFrame;
    } cases[] = {{KeyCode::W, {0.04f, 0, 0}},  {KeyCode::S, {-0.04f, 0, 0}},
                 {KeyCode::D, {0, 0, -0.04f}}, {KeyCode::A, {0, 0, 0.04f}},
                 {KeyCode::E, {0, 0.04f, 0}},  {KeyCode::Q, {0, -0.04f, 0}}};
    for (const auto& c : cases) {
        // Each key starts from the same point, while the quarter turn stays in force for all six.
        m_object->transform()->SetPosition({1, 2, 3});
        Input::FeedKeyDown(c.key);
        for (int i = 0; i < 3; ++i)
            m_world.Tick(i == 1 ? 0.5f : 1.f / 60.f);  // per frame, whatever the delta
        Input::FeedKeyUp(c.key);
        m_world.Tick(1.f / 60.f);  // released: no more movement
        // Three frames with the key down and one after its release make three steps. W ends at x =
        // 1.12, and the half-second frame counts no more than the others.
        ExpectNear(Position(), glm::vec3(1, 2, 3) + 3.f * c.perFrame,
                   "key " + std::to_string(static_cast<int>(c.key)));
    }
}

TEST_F(MoveCameraTest, LeftShiftMovesFiveTimesAsFarAndKeysAddUp) {
    m_camera->MoveSpeed = 10.f;
    Input::FeedKeyDown(KeyCode::W);
    Input::FeedKeyDown(KeyCode::D);
    m_world.Tick(1.f / 60.f);
    // A speed of 10 gives steps of 0.1. Two keys together are not scaled back to one step's
    // length, so both axes get the full 0.1.
    ExpectNear(Position(), {0.1f, 0, 0.1f}, "forward and right");
    Input::FeedKeyDown(KeyCode::LeftShift);
    m_world.Tick(1.f / 60.f);
    // The position adds up over the frames: 0.1 + 5 * 0.1 = 0.6 on each axis.
    ExpectNear(Position(), {0.6f, 0, 0.6f}, "with left shift");
    Input::FeedKeyUp(KeyCode::LeftShift);
    Input::FeedKeyDown(KeyCode::RightShift);
    Input::FeedKeyDown(KeyCode::S);
    m_world.Tick(1.f / 60.f);
    // D is still down and adds one plain step, 0.6 + 0.1 = 0.7. W and S together leave z at 0.6.
    ExpectNear(Position(), {0.7f, 0, 0.6f},
               "back cancels forward; the right shift does not speed up");
}

TEST_F(MoveCameraTest, TheRightButtonTurnsItByThePointerAxes) {
    m_camera->yaw = 10.f;
    m_camera->pitch = 6.f;
    Input::FeedPointerMove({100, 100});
    m_world.Tick(1.f / 60.f);
    Input::FeedPointerMove({150, 80});  // Mouse X 5, Mouse Y -2
    m_world.Tick(1.f / 60.f);
    EXPECT_FLOAT_EQ(m_camera->yaw, 10.f) << "no turning without the right button";
    const glm::quat before = m_object->transform()->rotation();
    // The dot product of two unit quaternions is 1 when they are the same rotation. The yaw and
    // pitch set above must not reach the transform before the button is held.
    EXPECT_NEAR(glm::dot(before, glm::quat(1, 0, 0, 0)), 1.f, 1e-6f);

    Input::FeedMouseButton(1, true);
    Input::FeedPointerMove({200, 60});  // Mouse X 5, Mouse Y -2
    m_world.Tick(1.f / 60.f);
    // Each axis unit turns by 4 degrees: yaw is 10 + 5 * 4 = 30. Pitch takes the opposite sign, 6
    // - (-2) * 4 = 14.
    EXPECT_FLOAT_EQ(m_camera->yaw, 30.f);
    EXPECT_FLOAT_EQ(m_camera->pitch, 14.f) << "moving the pointer down tilts the view down";
    const glm::vec3 expected = Engine::EulerToQuat({14, 30, 0}) * glm::vec3(0, 0, 1);
    ExpectNear(m_object->transform()->forward(), expected, "forward after turning");
    EXPECT_LT(m_object->transform()->forward().y, 0.f) << "a positive pitch looks down";

    Input::FeedKeyDown(KeyCode::W);
    m_world.Tick(1.f / 60.f);
    // The pointer rests during this frame, so the direction is unchanged although the button is
    // still down. No key was pressed before, so the camera starts from the origin.
    ExpectNear(Position(), expected * 0.04f, "moves along the turned forward");
}

}  // namespace
