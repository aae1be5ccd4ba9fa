/*
 * Checks how a camera converts points between world, viewport and screen space, how it builds pick
 * rays, and how the main camera is chosen. The fixture fixes the screen size and places one tagged
 * camera off the origin and turned, so that mixed-up axes show. Round trips prove that each
 * conversion undoes its opposite, but not that either is right, so a second test uses an unrotated
 * camera and values worked out by hand. In both spaces z carries the distance in front of the
 * camera, which the way back needs.
 */
#include <cmath>

#include "EngineTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;
using namespace EngineTest;

namespace {

class CameraTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Set before the camera exists, as the expected values below rest on an aspect of 720 /
        // 1280 = 0.5625.
        Screen::SetSize(720, 1280);
        GameObject* go = GameObject::Create("Cam");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({1, 2, -10});
        go->transform()->SetEulerAngles({10, 20, 0});
        m_cam = go->AddComponent<Camera>();
    }
    void TearDown() override {
        // The screen size is shared state outside the world, so it is put back for whichever test
        // runs next.
        Screen::SetSize(720, 1280);
        EngineFixture::TearDown();
    }
    // Points into the fixture's world and is invalid once the base TearDown has destroyed that
    // world.
    Camera* m_cam = nullptr;
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

}  // namespace

TEST_F(CameraTest, WorldScreenAndViewportPointsRoundTrip) {
    const glm::vec3 points[] = {{0, 0, 0}, {3, -2, 5}, {-4, 6, 30}, {1, 2, 0.5f}};
    // Perspective divides by depth and orthographic does not, so each needs its own way back.
    for (bool ortho : {false, true}) {
        m_cam->SetOrthographic(ortho);
        for (const glm::vec3& p : points) {
            std::string what = (ortho ? "orthographic " : "perspective ") + std::to_string(p.x) +
                               "," + std::to_string(p.y) + "," + std::to_string(p.z);
            glm::vec3 s = m_cam->WorldToScreenPoint(p);
            ExpectNear(m_cam->ScreenToWorldPoint(s), p, 1e-3f, what + " via screen");
            glm::vec3 v = m_cam->WorldToViewportPoint(p);
            ExpectNear(m_cam->ViewportToWorldPoint(v), p, 1e-3f, what + " via viewport");
            // A looser tolerance than above, because these are pixels in the hundreds and not
            // world units.
            ExpectNear(m_cam->ViewportToScreenPoint(v), s, 1e-2f, what + " viewport to screen");
        }
    }
}

TEST_F(CameraTest, ViewportCornersAndCentreMeetTheFrustum) {
    m_cam->transform()->SetPosition({0, 0, 0});
    // GLM takes w first, so this is the identity rotation and the camera looks along +Z.
    m_cam->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    m_cam->SetFieldOfView(90.f);
    // A 90 degree vertical view at distance 1 reaches y = 1; x reaches the aspect 720 / 1280.
    ExpectNear(m_cam->ViewportToWorldPoint({0.5f, 0.5f, 7}), {0, 0, 7}, 1e-5f, "centre");
    ExpectNear(m_cam->ViewportToWorldPoint({1, 1, 1}), {0.5625f, 1, 1}, 1e-5f, "top right");
    // At depth 2 the view is twice as large as at depth 1: y = -2 and x = -2 * 0.5625 = -1.125.
    ExpectNear(m_cam->ViewportToWorldPoint({0, 0, 2}), {-1.125f, -2, 2}, 1e-5f, "bottom left");
    ExpectNear(m_cam->WorldToScreenPoint({0, 0, 5}), {360, 640, 5}, 1e-3f, "screen centre");
    EXPECT_NEAR(m_cam->WorldToViewportPoint({0, 0, -3}).z, -3.f, 1e-5f)
        << "behind the camera is negative";
    // +X is to the right on screen, +Y up.
    EXPECT_GT(m_cam->WorldToScreenPoint({1, 0, 5}).x, 360.f);
    EXPECT_GT(m_cam->WorldToScreenPoint({0, 1, 5}).y, 640.f);
}

TEST_F(CameraTest, ScreenPointRaysStartOnTheNearPlaneAndPassThroughThePoint) {
    glm::vec3 target{2, 1, 8};
    glm::vec3 s = m_cam->WorldToScreenPoint(target);
    Ray ray = m_cam->ScreenPointToRay(s);
    EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
    // The viewport z of a point is its depth, so this places the ray's origin on the near plane.
    EXPECT_NEAR(m_cam->WorldToViewportPoint(ray.origin).z, m_cam->nearClipPlane(), 1e-4f);
    // The direction has unit length, so the dot product is the distance along the ray to the spot
    // closest to the target. That spot must be the target itself.
    float along = glm::dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target, 1e-3f, "the ray passes through the point");

    m_cam->SetOrthographic(true);
    Ray straight = m_cam->ScreenPointToRay(s);
    ExpectNear(straight.direction, m_cam->transform()->forward(), 1e-5f,
               "orthographic rays run forward");
}

TEST_F(CameraTest, ViewportRectangleShiftsScreenPoints) {
    m_cam->SetRect({0.5f, 0.f, 0.5f, 0.5f});
    // Half of 720 is 360 and half of 1280 is 640, so the camera covers the lower right quarter of
    // the screen.
    EXPECT_EQ(m_cam->pixelRect(), glm::vec4(360, 0, 360, 640));
    glm::vec3 s = m_cam->ViewportToScreenPoint({0, 0, 1});
    EXPECT_FLOAT_EQ(s.x, 360.f);
    EXPECT_FLOAT_EQ(m_cam->aspect(), 360.f / 640.f);
    // Measured within the rectangle: (540 - 360) / 360 = 0.5 and 320 / 640 = 0.5.
    ExpectNear(m_cam->ScreenToViewportPoint({540, 320, 3}), {0.5f, 0.5f, 3}, 1e-5f,
               "centre of the rectangle");
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedOneAndSkipsDisabledCameras) {
    GameObject* other = GameObject::Create("Other");
    Camera* untagged = other->AddComponent<Camera>();
    // The lower depth sorts this camera first in allCameras, which shows that main() goes by the
    // tag and not by that order.
    untagged->SetDepth(-1.f);
    EXPECT_EQ(Camera::main(), m_cam);
    ASSERT_EQ(Camera::allCameras().size(), 2u);
    EXPECT_EQ(Camera::allCameras().front(), untagged) << "lowest depth first";
    m_cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), untagged) << "an enabled untagged camera stands in";
    // Deactivating the object rules its camera out just as disabling the component does, which
    // leaves none to choose.
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}
