// Prize keys in a level: placed only where a key is due and not yet collected, collected by the
// projectile that passes through (in ray-cast and trigger modes, also without a slicing entry on
// the key), once per level, and the key tray's slots for the keys held.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShotTestSupport.h"
#include "core/Revovavo.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Tarnel.h"
#include "core/UI/UIAnimator.h"
#include "engine/io/Preferences.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "gameplay/BucketGameplay.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Keys/KeySpawner.h"
#include "gameplay/Keys/KeyTray.h"
#include "gameplay/Keys/PrizeBoxKey.h"
#include "gameplay/Keys/PrizeKeyManager.h"
#include "screens/ProjectSaveDataInterface.h"
#include "support/TempFolder.h"

using namespace ShotTest;

namespace {

/// The prize box's rules as a level sees them: every level but 0 gives a key; keys counted.
class CountingRules : public PrizeKeyManager::IRules {
public:
    bool WillLevelGiveKey(std::int32_t level) override { return giving && level != 0; }
    bool TryGiveKey(std::int32_t level) override {
        // Only a key that is due raises the count, so keys tells how many were really granted.
        if (!WillLevelGiveKey(level)) return false;
        ++keys;
        return true;
    }
    std::int32_t GetKeyCount() override { return keys; }
    bool TryDoUnlockFlow(std::function<void()> callback) override {
        // Runs the callback within the call, so nothing has to wait for an unlock screen.
        if (callback) callback();
        return false;
    }
    bool giving = true;
    // Raised by TryGiveKey, and also set directly by tests that need a certain number held.
    int keys = 0;
};

// Plays level 3 in the shot scene with a real save store, and records each slicing event. The
// level delegate and the key rules are static pointers to members of this fixture, so they must be
// taken back before it dies.
class KeysTest : public ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        // The database lies in this test's own temporary folder, so keys collected in one test are
        // not remembered in another.
        m_preferences = std::make_unique<Engine::Preferences>(m_data / "prefs.sqlite");
        m_store =
            std::make_unique<TNCore::SaveData::SaveDataManager>("1.0.0.1", m_preferences.get());
        m_store->Initialise(&m_saveInterface);
        TNCore::Revovavo::Instance().InitialiseCoreRevovavo(m_store.get(), nullptr, nullptr,
                                                            nullptr, nullptr, nullptr);
        m_delegateBefore = GameManager::Delegate();
        GameManager::SetDelegate(&m_level);
        PrizeKeyManager::SetRules(&m_rules);
        // Loaded after the store, delegate and rules are in place, so the scene's objects can
        // already ask them when they start.
        LoadScene("ShotTest");
        GameplayEvents::KeySliced.Add(Engine::HandlerKey(this),
                                      [this](glm::vec3 at) { m_slicedAt.push_back(at); });
        Step();
    }
    void TearDown() override {
        // Both pointers lead into this fixture, so they are reset before the base class takes the
        // rest down.
        PrizeKeyManager::SetRules(nullptr);
        GameManager::SetDelegate(m_delegateBefore);
        ShotFixture::TearDown();
    }
    /// A key as the level's template makes it: kinematic, tagged, on the slice layer, with no
    /// slicing entry of its own.
    static Engine::GameObject* MakeKey(const glm::vec3& at) {
        auto* key = Engine::GameObject::Create("Key");
        // Inactive while it is put together, so the key starts with its tag, layer, position and
        // collider already set.
        key->SetActive(false);
        key->SetTag(PrizeBoxKey::TAG);
        key->SetLayer(0);
        key->transform()->SetPosition(at);
        // Kinematic keeps the key hanging in place until it is collected.
        key->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        key->AddComponent<Engine::SphereCollider>()->SetRadius(0.32f);
        key->AddComponent<PrizeBoxKey>();
        key->SetActive(true);
        return key;
    }
    /// The level being played: 3 (level 0 gives no key).
    struct Level3 : GameManager::IDelegate {
        // The tests below rely on this number when they read or write the saved flag of level 3.
        std::int32_t ProgressLevel() override { return 3; }
        void StageStarted() override {}
        void StageFailed() override {}
        void ShowFirstScreen(Engine::Canvas*) override {}
        void ShowLevelComplete() override {}
        void ShowGameOver() override {}
    } m_level;
    GameManager::IDelegate* m_delegateBefore = nullptr;
    TestSupport::TempFolder m_data;
    ProjectSaveDataInterface m_saveInterface;
    // Declared after the folder and before the store: members are destroyed in reverse, so the
    // store goes before the preferences it points to, and the database before its folder.
    std::unique_ptr<Engine::Preferences> m_preferences;
    std::unique_ptr<TNCore::SaveData::SaveDataManager> m_store;
    CountingRules m_rules;
    // One entry per KeySliced event, so its size shows how often the event was sent.
    std::vector<glm::vec3> m_slicedAt;
};

TEST_F(KeysTest, AProjectileThroughTheKeyCollectsItOnceInEitherContactMode) {
    for (bool rayCast : {true, false}) {
        SCOPED_TRACE(rayCast ? "ray-cast mode" : "trigger mode");
        Gameplay().useRayCastCollision = rayCast;
        m_rules.keys = 0;
        m_slicedAt.clear();
        // Nothing here resets the saved flag of level 3, so in the second round the level already
        // counts as collected before. The new key can still be taken, because what blocks it is
        // the memory of the current level, which this event clears.
        GameplayEvents::SendBeforeSceneCleaned();  // a new level: nothing collected yet
        Engine::GameObject* key = MakeKey({1.5f, 4.f, 0.1f});
        Step();
        // Fired straight up from 3.6 below the key's centre, on the same x and z.
        Fire({1.5f, 0.4f, 0.1f}, {0, 1, 0});
        Step(20);
        EXPECT_EQ(m_rules.keys, 1);
        ASSERT_EQ(m_slicedAt.size(), 1u);
        // The event carries the key's centre, not the point of contact: with a radius of 0.32 the
        // key's underside is at 3.68, far outside the tolerance.
        EXPECT_NEAR(m_slicedAt[0].y, 4.f, 0.01f);
        EXPECT_TRUE(PrizeKeyManager::Instance()->HasSlicedKeyThisLevel());
        EXPECT_TRUE(PrizeKeyManager::HasCollectedBefore(3));
        EXPECT_FALSE(key->GetComponent<Engine::Rigidbody>()->isKinematic()) << "the key drops";
        // A second shot along the same path collects nothing more.
        Engine::GameObject* again = MakeKey({1.5f, 6.f, 0.1f});
        // Gives the second key a frame to find that this level's key is taken and to drop its
        // collider before the shot.
        Step();
        Fire({1.5f, 0.4f, 0.1f}, {0, 1, 0});
        Step(20);
        EXPECT_EQ(m_rules.keys, 1);
        EXPECT_EQ(m_slicedAt.size(), 1u);
        EXPECT_EQ(again->GetComponent<Engine::Collider>(), nullptr)
            << "a key of a level whose key was collected loses its collider";
        // Removed by hand, since a key that is not collected does not fall and would still hang
        // there in the next round.
        Engine::Object::DestroyImmediate(again);
        (void)key;  // it removes itself after its fall
    }
}

TEST_F(KeysTest, TheSpawnerPlacesAKeyOnlyWhereOneIsDueAndNotYetCollected) {
    Engine::GameObject* keyTemplate = MakeKey({0.f, 0.f, 0.f});
    // The template stays inactive so that it is not a key in play itself; it serves every row.
    keyTemplate->SetActive(false);
    struct Row {
        const char* what;
        bool giving;
        bool collectedBefore;
        bool placed;
    };
    // The second and third rows each change one condition of the first, so a missing key can have
    // only one cause.
    const std::vector<Row> rows = {
        {"due", true, false, true},
        {"collected before", true, true, false},
        {"box switched off", false, false, false},
    };
    for (const Row& row : rows) {
        m_rules.giving = row.giving;
        // Written for every row, false included, so the flag set by the second row does not leak
        // into the third. The "3" is the delegate's level.
        Tarnel::SetBool(BucketGameplay::KEYS_GIVEN, row.collectedBefore, "3");
        auto* host = Engine::GameObject::Create("KeySpawner");
        // The spawner needs its template before it starts, so the host is activated only after
        // m_key is set.
        host->SetActive(false);
        host->transform()->SetPosition({1.f, 2.f, 0.f});
        host->AddComponent<KeySpawner>()->m_key = keyTemplate;
        host->SetActive(true);
        // Read without a frame in between: the key must be placed during the activation itself.
        Engine::GameObject* key = host->GetComponent<KeySpawner>()->SpawnedKey();
        EXPECT_EQ(key != nullptr, row.placed) << row.what;
        if (key) {
            EXPECT_EQ(key->transform()->parent(), host->transform());
            EXPECT_FLOAT_EQ(key->transform()->localPosition().z, KeySpawner::LOCAL_Z_POS);
        }
        Engine::Object::DestroyImmediate(host);
    }
}

TEST_F(KeysTest, TheTrayMarksTheSlotsBelowTheNewKeyAndSendsItToItsSlot) {
    auto* tray = Engine::GameObject::Create("Tray")->AddComponent<KeyTray>();
    for (int i = 0; i < 3; ++i)
        tray->m_keyAnims.emplace_back(Engine::GameObject::Create("Slot" + std::to_string(i))
                                          ->AddComponent<TNCore::UI::UIAnimator>());
    struct Row {
        // Includes the key just sliced.
        int keysHeld;
        std::vector<std::string> states;
        int slot;
    };
    const std::string U = KeyTray::ANIM_PRIZECHEST_KEYUNLOCKED;
    const std::string L = KeyTray::ANIM_PRIZECHEST_KEYLOCKED;
    // The new key goes to slot keysHeld - 1, at most the last slot, and the slots below that
    // number are unlocked. With 2 held it flies to slot 1 and only slot 0 is unlocked; with 5 the
    // number is 4, so all three are unlocked and slot 2 receives it. The last row drops back to 1,
    // which shows that slots are locked again and not just added to.
    const std::vector<Row> rows = {{2, {U, L, L}, 1}, {5, {U, U, U}, 2}, {1, {L, L, L}, 0}};
    for (const Row& row : rows) {
        // Set before the send, because the tray takes the count when the event arrives.
        m_rules.keys = row.keysHeld;
        GameplayEvents::SendKeySliced({0.f, 3.f, 0.f});
        EXPECT_EQ(tray->SlotStates(), row.states) << row.keysHeld;
        EXPECT_EQ(tray->ReceivingSlot(), row.slot) << row.keysHeld;
    }
}

}  // namespace
