// The projectile on the small shot scene: segment timing and bounce sounds between two walls,
// the floor end, nearest-first slicing of the capsule sweep with its cool-down and blocker
// rule, the cutting plane, and the effects' spacing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ShotTestSupport.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Levels/Level.h"
#include "gameplay/Levels/SphereChecker.h"
#include "gameplay/Projectile/Bullet.h"

using namespace ShotTest;

namespace {

/// The time stamp after '@' of a journal entry.
double TimeOf(const std::string& entry) {
    return std::stod(entry.substr(entry.find('@') + 1));
}

class BulletTest : public ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        LoadScene("ShotTest");
        GameplayEvents::BulletDestroyedEvent.Add(Engine::HandlerKey(this),
                                                 [this] { m_endedAt.push_back(Now()); });
        Step();  // the scene's colliders enter the physics world
    }
    std::vector<double> m_endedAt;
};

TEST_F(BulletTest, BetweenWallsFiveApartItBouncesEveryTenthOfASecondAndEndsAfterItsTenthBounce) {
    const double launched = Now();
    Bullet* bullet = Fire({-2.49f, 8.f, 0.1f}, {1, 0, 0});
    ASSERT_NE(bullet, nullptr);
    Step(70);

    const auto launch = Entries("Sound:SingleBallLaunch:3");
    ASSERT_EQ(launch.size(), 1u);
    const auto bounces = Entries("Sound:BallBounce:3");
    ASSERT_EQ(bounces.size(), 10u);
    double previous = launched;
    for (const std::string& bounce : bounces) {
        // One segment of 5 units at 50 units per second, to within one frame.
        EXPECT_NEAR(TimeOf(bounce) - previous, 0.1, 0.021) << bounce;
        previous = TimeOf(bounce);
    }
    ASSERT_EQ(m_endedAt.size(), 1u);
    EXPECT_NEAR(m_endedAt[0] - launched, 1.0, 0.041);
    // The tenth bounce is the last thing it does: it ends in that same frame.
    EXPECT_NEAR(m_endedAt[0], TimeOf(bounces.back()), 1e-6);
    EXPECT_EQ(bullet->SegmentsCompleted(), 10);
    EXPECT_TRUE(bullet->HasEnded());
}

TEST_F(BulletTest, ItTravelsInThePlaneOfItsSpawnDepthAndEndsEachSegmentOnTheWall) {
    Bullet* bullet = Fire({-2.49f, 8.f, 0.1f}, {1, 0.2f, 0});
    Step(3);
    const glm::vec3 end = bullet->TravelEndPoint();
    EXPECT_NEAR(end.x, 2.5f, 1e-3f);
    EXPECT_NEAR(end.z, 0.1f, 1e-5f);
    Step(4);
    // Reflected off the right wall: now heading left and still up, with no depth component.
    const glm::vec3 up = bullet->transform()->up();
    EXPECT_LT(up.x, 0.f);
    EXPECT_GT(up.y, 0.f);
    EXPECT_NEAR(up.z, 0.f, 1e-5f);
}

TEST_F(BulletTest, ASegmentEndingOnTheFloorTriggerPlaysItsBounceAndThenEndsTheProjectile) {
    Bullet* bullet = Fire({0.f, 0.5f, 0.1f}, {0, -1, 0});
    Step(10);
    EXPECT_EQ(Entries("Sound:BallBounce").size(), 1u);
    ASSERT_EQ(m_endedAt.size(), 1u);
    EXPECT_EQ(bullet->SegmentsCompleted(), 1);
    EXPECT_NEAR(bullet->TravelEndPoint().y, -1.5f, 1e-3f);
}

TEST_F(BulletTest, ARayThatFindsNothingEndsTheProjectileAtOnceWithoutABounce) {
    Bullet* bullet = Fire({0.f, 20.f, 0.1f}, {0, 1, 0});
    EXPECT_TRUE(bullet->HasEnded());
    EXPECT_EQ(m_endedAt.size(), 1u);
    EXPECT_TRUE(Entries("Sound:BallBounce").empty());
    // The launch sound still plays after the first step of the travel.
    EXPECT_EQ(Entries("Sound:SingleBallLaunch").size(), 1u);
}

TEST_F(BulletTest, TwoSliceablesInOneSweepAreCutNearestObjectCentreFirst) {
    Fire({-1.f, 0.f, 0.1f}, {0, 1, 0});
    Step(2);
    const auto slices = Entries("Slice:");
    ASSERT_GE(slices.size(), 2u);
    EXPECT_EQ(slices[0], "Slice:SliceNear:1");
    EXPECT_EQ(slices[1], "Slice:SliceFar:2");
}

TEST_F(BulletTest, ANonSliceLayerObjectBetweenThemStopsTheWalkThatFrame) {
    Find("Blocker")->SetActive(true);
    Fire({-1.f, 0.f, 0.1f}, {0, 1, 0});
    // The blocker is collected by the sweep but may not be cut.
    for (Bullet* b : Engine::FindObjectsOfType<Bullet>()) {
        b->m_sliceableMask = Engine::LayerMask(1 | (1 << 24));
    }
    Step(2);
    const auto slices = Entries("Slice:");
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(slices[0], "Slice:SliceNear:1");
}

TEST_F(BulletTest, ACutObjectIsCooledDownUntilTheNextFrameAgesItAway) {
    Fire({-1.f, 0.f, 0.1f}, {0, 1, 0});
    Step(2);
    // Both were answered as cut: both are cooling down at the end of the cutting frame.
    std::size_t cutAt = Entries("Slice:").size();
    ASSERT_EQ(cutAt, 2u);
    EXPECT_EQ(Bullet::CoolDowns().size(), 2u);
    for (const auto& [id, remaining] : Bullet::CoolDowns())
        EXPECT_FLOAT_EQ(remaining, Bullet::TIME_BETWEEN_SLICE);
    Step();
    // The next frame ages the 0.005 s away before its sweep, which still holds both.
    EXPECT_EQ(Entries("Slice:").size(), 4u);
}

TEST_F(BulletTest, TheCuttingPlaneHoldsTheDirectionOfTravelAndTheDepthAxisThroughTheProjectile) {
    Fire({-1.f, 0.f, 0.1f}, {0, 1, 0});
    Step(2);
    auto* near = Find("SliceNear")->GetComponent<RecordingSliceable>();
    ASSERT_FALSE(near->planes.empty());
    const auto& plane = near->planes[0];
    // Travel along +y: normal Cross(up, forward) = (1, 0, 0) through x = -1.
    EXPECT_NEAR(plane.normal.x, 1.f, 1e-5f);
    EXPECT_NEAR(plane.normal.y, 0.f, 1e-5f);
    EXPECT_NEAR(plane.normal.z, 0.f, 1e-5f);
    EXPECT_NEAR(plane.distance, 1.f, 1e-4f);
}

TEST_F(BulletTest, SliceSoundsAndMediumHapticsComeAtMostOncePerFifthOfASecond) {
    Fire({-1.f, 0.f, 0.1f}, {0, 1, 0});
    Step(2);
    // Two objects cut in one frame: one slice sound (channel 4), one medium haptic.
    EXPECT_EQ(Entries("Slice:").size(), 2u);
    EXPECT_EQ(Entries("Sound:Slice:4").size(), 1u);
    EXPECT_EQ(Entries("Haptic:2").size(), 1u);
    Step();
    EXPECT_EQ(Entries("Slice:").size(), 4u);
    EXPECT_EQ(Entries("Sound:Slice:4").size(), 1u);
    EXPECT_EQ(Entries("Haptic:2").size(), 1u);
}

TEST_F(BulletTest, TheFirstSweepStartsAtTheSpawnPointNotAtTheWorldOrigin) {
    // A sliceable near the world origin, off the projectile's path: a sweep measured from the
    // origin would reach it.
    Fire({2.f, 6.f, 0.1f}, {0, -1, 0});
    Step(1);
    EXPECT_TRUE(Entries("Slice:").empty());
}

TEST_F(BulletTest, InTriggerModeTheSecondContactOfAPhysicsStepIsCutInALaterStep) {
    Gameplay().useRayCastCollision = false;
    Find("CheckNear")->SetActive(false);
    Find("CheckFar")->SetActive(false);
    // Both overlap the projectile at the step where it reaches y = 3.4.
    Find("SliceFar")->transform()->SetPosition({-0.8f, 3.5f, 0.f});
    Step();
    Fire({-1.f, 0.4f, 0.1f}, {0, 1, 0});
    Step(6);
    auto* near = Find("SliceNear")->GetComponent<RecordingSliceable>();
    auto* far = Find("SliceFar")->GetComponent<RecordingSliceable>();
    ASSERT_EQ(near->stepTimes.size() + far->stepTimes.size(), 2u);
    ASSERT_EQ(near->stepTimes.size(), 1u);
    ASSERT_EQ(far->stepTimes.size(), 1u);
    EXPECT_NE(near->stepTimes[0], far->stepTimes[0]);
    EXPECT_NEAR(std::abs(near->stepTimes[0] - far->stepTimes[0]), 0.02, 1e-6);
    // Trigger mode ages no cool-downs: the entries stay.
    EXPECT_FALSE(Bullet::CoolDowns().empty());
}

TEST_F(BulletTest, AShotCutsARealSliceableIntoTwoHalvesThatFallFree) {
    Find("RealBox")->SetActive(true);
    Step();
    Fire({1.5f, 0.f, 0.1f}, {0.05f, 1, 0});
    Step(4);
    Engine::GameObject* neg = Find("RealBox_neg");
    Engine::GameObject* pos = Find("RealBox_pos");
    ASSERT_NE(neg, nullptr);
    ASSERT_NE(pos, nullptr);
    Step(60);
    for (Engine::GameObject* half : {neg, pos}) {
        auto* body = half->GetComponent<Engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isKinematic()) << half->name();
        // Falling under gravity, away from where the box stood.
        EXPECT_LT(half->transform()->position().y, 4.f) << half->name();
    }
}

// The check volumes (layer 23) see the projectile like any other collider: its entry restarts the
// cannon's out-of-shots countdown and registers the volume. A contact with a volume is no slice
// attempt, though: in trigger mode it is filtered out, so it takes no slice turn from a piece
// reached in the same physics step and gives no light haptic; the ray-cast sweep never collects
// the volumes' layer.
class CheckVolumeContactTest : public BulletTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CheckVolumeContactTest, ProjectilesEnterTheCheckVolumesWithoutHoldingBackACut) {
    const bool rayCast = GetParam();
    Gameplay().useRayCastCollision = rayCast;
    // The far piece and its volume are moved so that the projectile overlaps both pieces and
    // both volumes at the step where it reaches y = 3.4.
    Find("SliceFar")->transform()->SetPosition({-0.8f, 3.5f, 0.f});
    Find("CheckFar")->transform()->SetPosition({-0.8f, 3.5f, 0.f});
    Step();  // the pieces' own contacts with the volumes are made before the volumes listen
    Find("CheckNear")->AddComponent<SphereChecker>();
    Find("CheckFar")->AddComponent<SphereChecker>();
    std::vector<double> entered;
    GameplayEvents::SphereTriggeredEvent.Add(
        Engine::HandlerKey(this), [&entered] { entered.push_back(Engine::Time::FixedTime()); });
    Fire({-1.f, 0.4f, 0.1f}, {0, 1, 0});
    Step(6);

    EXPECT_EQ(entered.size(), 2u) << "each volume saw the projectile enter once";
    auto* near = Find("SliceNear")->GetComponent<RecordingSliceable>();
    auto* far = Find("SliceFar")->GetComponent<RecordingSliceable>();
    ASSERT_FALSE(near->stepTimes.empty());
    EXPECT_FALSE(far->stepTimes.empty());
    EXPECT_TRUE(Entries("Haptic:1").empty()) << "no light haptic from a volume contact";
    if (!rayCast && entered.size() == 2 && !far->stepTimes.empty()) {
        // The volumes take no slice turn: the first piece is cut in the step the projectile
        // enters them, the second in the next step (one cut per physics step).
        EXPECT_DOUBLE_EQ(entered[0], entered[1]);
        const double first = std::min(near->stepTimes[0], far->stepTimes[0]);
        const double second = std::max(near->stepTimes[0], far->stepTimes[0]);
        EXPECT_DOUBLE_EQ(first, entered[0]);
        EXPECT_NEAR(second - first, 0.02, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, CheckVolumeContactTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "RayCast" : "Trigger");
                         });

}  // namespace
