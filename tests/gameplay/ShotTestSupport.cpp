/*
 * Implements the recording doubles and the fixture on which shot tests run. Slices, sounds and
 * haptics append to one shared journal, so a test can check their order relative to each other.
 * SetUp clears that journal, builds the world and hands the doubles to the service locator; after
 * that a test loads a scene, fires a bullet, steps the world and filters the journal by prefix.
 */
#include "ShotTestSupport.h"

#include <cstdio>

#include "core/Revovavo.h"
#include "engine/io/Assets.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "gameplay/Projectile/Bullet.h"
#include "support/SourcePaths.h"
#include "support/TestContext.h"

ENGINE_REGISTER_COMPONENT(ShotTest::RecordingSliceable, "ShotTest.RecordingSliceable");

namespace ShotTest {

namespace {

// Two decimals are enough to tell neighbouring 0.02 s steps apart: an elapsed time of 0.06 becomes
// "@0.06".
std::string Stamp() {
    char text[32];
    std::snprintf(text, sizeof text, "@%.2f", Engine::Time::Elapsed());
    return text;
}

}  // namespace

// The function-local static is built on first use and outlives each test, which is why SetUp has
// to empty it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> s_journal;
    return s_journal;
}

void RecordingSliceable::Slice(const Gorvane::ObjectSlicer::GvPlane& plane, std::int32_t sliceId,
                               Gorvane::ObjectSlicer::GvSliceCallback callBack) {
    planes.push_back(plane);
    ids.push_back(sliceId);
    stepTimes.push_back(Engine::Time::FixedTime());
    Journal().push_back("Slice:" + name() + ":" + std::to_string(sliceId));
    // The result lives on this stack frame, so the callback may use the pointer during the call
    // but must not keep it.
    Gorvane::ObjectSlicer::GvSliceTryResult result;
    result.sliced = true;
    result.outObjectNeg = gameObject();
    if (callBack) callBack(&result);
}

SoundListAudio::SoundListAudio() : AudioManagerDouble(nullptr) {
    using TNAudio::AudioClipReference;
    list.SingleBallLaunch = AudioClipReference::FromAsset("Sounds/SingleBallLaunch.wav");
    list.BallBounce = {AudioClipReference::FromAsset("Sounds/BallBounce1.wav"),
                       AudioClipReference::FromAsset("Sounds/BallBounce2.wav")};
    list.Slice = {AudioClipReference::FromAsset("Sounds/Slice1.wav")};
}

void SoundListAudio::Play(const TNAudio::AudioClipReference& clip, int channel, std::uint64_t, bool,
                          bool, std::function<void()>, float) {
    // A path without a slash also works: find gives npos, adding 1 wraps to 0, and the whole
    // string is kept.
    std::string asset = clip.audioClip.path;
    // "Sounds/BallBounce2.wav" -> "BallBounce"
    asset = asset.substr(asset.find('/') + 1);
    asset = asset.substr(0, asset.find('.'));
    // Dropping the trailing digits makes both bounce clips log as "BallBounce", so a test need not
    // know which variant was picked. The cast matters because isdigit is undefined for negative
    // char values.
    while (!asset.empty() && std::isdigit(static_cast<unsigned char>(asset.back())))
        asset.pop_back();
    Journal().push_back("Sound:" + asset + ":" + std::to_string(channel) + Stamp());
}

void HapticsJournal::Trigger(HapticType type) {
    Journal().push_back("Haptic:" + std::to_string(static_cast<int>(type)) + Stamp());
}

void ShotFixture::SetUp() {
    Journal().clear();
    Engine::Assets::SetRoot(TestSupport::SourceRoot() / "tests" / "gameplay" / "assets" / "Shot");
    m_world = std::make_unique<Engine::World>();

    m_settings = std::make_shared<TNGameSettings::GameSettings>();
    m_settings->gameplaySettings =
        std::make_shared<TNGameSettings::GameSettings::GameplaySettings>();
    Gameplay().useRayCastCollision = true;
    Gameplay().maxNumProjectilesOnScreen = 1;
    m_settingsManager.settings = m_settings;
    auto& locator = TNCore::Revovavo::Instance();
    locator.InitialiseGameSettingsRevovavo(&m_settingsManager);
    locator.InitialiseAudioRevovavo(&m_audio);
    // This double is a component on a game object, so it is created after the world. The settings
    // and audio doubles are fixture members passed by address.
    m_haptics = Engine::GameObject::Create("Haptics")->AddComponent<HapticsJournal>();
    locator.InitialiseHapticsRevovavo(m_haptics);
}

void ShotFixture::TearDown() {
    TestSupport::ShutDown(m_world);
}

void ShotFixture::Step(int frames, float delta) {
    for (int i = 0; i < frames; ++i) m_world->Tick(delta);
}

// A failed load ends this helper but not the calling test, since a fatal assertion returns from
// the current function alone.
void ShotFixture::LoadScene(const std::string& name) {
    ASSERT_NE(Engine::SceneManager::LoadSceneNow(name), nullptr) << name;
}

// Prototype holders are skipped so that a template sharing the name is not mistaken for the live
// object. The result is null without a current world or a match.
Engine::GameObject* ShotFixture::Find(const std::string& name) {
    Engine::World* world = Engine::World::Current();
    if (!world) return nullptr;
    for (Engine::GameObject* object : world->AllObjects())
        if (object->name() == name && !world->IsPrototypeHolder(object)) return object;
    return nullptr;
}

Bullet* ShotFixture::Fire(const glm::vec3& position, const glm::vec3& up) {
    Engine::GameObject* source = Engine::Resources::LoadTemplate("Gameplay/TestBullet");
    EXPECT_NE(source, nullptr);
    if (!source) return nullptr;
    Engine::GameObject* clone = Engine::Instantiate(source, position, glm::quat(1, 0, 0, 0));
    clone->transform()->SetUp(up);
    auto* bullet = clone->GetComponent<Bullet>();
    // The body is positioned directly as well as through the clone's transform, so physics starts
    // from the requested point.
    if (auto* body = bullet->m_rigidBody.Get()) body->SetPosition(position);
    bullet->Config(nullptr);
    bullet->FireBullet();
    return bullet;
}

std::vector<std::string> ShotFixture::Entries(const std::string& prefix) {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test. An empty prefix returns the whole journal.
    for (const std::string& entry : Journal())
        if (entry.rfind(prefix, 0) == 0) out.push_back(entry);
    return out;
}

double ShotFixture::Now() {
    return Engine::Time::Elapsed();
}

}  // namespace ShotTest
