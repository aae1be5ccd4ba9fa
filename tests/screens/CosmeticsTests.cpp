// The skin catalogue against the remote order, the player's unlock record and the next skin to
// win, over the shipped catalogue asset and the real save store.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MetaGameSupport.h"
#include "core/Tarnel.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/render/Material.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "gameplay/Projectile/Bullet.h"
#include "gameplay/Projectile/ProjectileSkin.h"
#include "screens/BucketGameplaySubmodule.h"
#include "screens/Cosmetics/CosmeticManager.h"
#include "settings/GameSettingsEvents.h"
#include "support/LogCapture.h"

namespace {

using TNGameplay::CosmeticManager;
using TNGameplay::UnlockManager;
using Ids = std::vector<std::string>;

constexpr const char* D = "projectile_default";
constexpr const char* FIRE = "projectile_fire";
constexpr const char* ICE = "projectile_ice";
constexpr const char* GOLD = "projectile_gold";
constexpr const char* TOXIC = "projectile_toxic";

// Tests put an order into the settings first and then call Fresh, so the manager starts with that
// order. The save store outlives the manager, which is what lets a test act out a restart, and
// also why state from one loop row has to be cleared or kept apart from the next.
class CosmeticsTest : public TestSupport::MetaGameTest {
protected:
    /// A new process's manager over the same save store.
    CosmeticManager* Fresh() {
        // The old manager is destroyed at once, before the reset and the new lookup, so two
        // managers do not share the store. A pointer from an earlier call dangles after this one;
        // callers have to take the returned pointer instead.
        if (CosmeticManager* old = CosmeticManager::Instance())
            Engine::Object::DestroyImmediate(old->gameObject());
        CosmeticManager::ResetForTesting();
        return CosmeticManager::Instance();
    }
    // Keeps the list's order, so comparisons check position as well as membership.
    static Ids IdsOf(const std::vector<TNGameplay::ProjectCosmeticData>& list) {
        Ids ids;
        for (const auto& c : list) ids.push_back(c.clientID);
        return ids;
    }
};

TEST_F(CosmeticsTest, TheShippedCatalogueHoldsEightSkinsEachWithIconTrailAndColours) {
    CosmeticManager* cosmetics = Fresh();
    // Eight is a lower bound: skins can be added to the asset without breaking this check.
    ASSERT_GE(cosmetics->Catalogue().size(), 8u);
    for (const auto& skin : cosmetics->Catalogue()) {
        EXPECT_FALSE(skin.localKey.empty()) << skin.clientID;
        EXPECT_TRUE(skin.skinTemplate.Get()) << skin.clientID;
        // Fatal on failure, because the next line reads the texture through this image.
        ASSERT_TRUE(skin.displayImage) << skin.clientID;
        EXPECT_EQ(skin.displayImage->texture()->width(), 64) << skin.clientID;
    }
    EXPECT_EQ(cosmetics->m_defaultCosmetic.clientID, D);
}

TEST_F(CosmeticsTest, TheRemoteOrderSortsAndNarrowsTheCatalogue) {
    struct Row {
        const char* what;
        // Each inner list is one settings document. They are applied in turn to the same manager,
        // so a later one works on what the earlier ones left.
        std::vector<std::vector<std::pair<std::string, int>>> updates;
        Ids catalogue;
        Ids storedOrder;
    };
    // In the first row the orders 2, 1, 3 sort to FIRE, ICE, X, and X then drops out of the
    // catalogue only. In the last row the first document leaves FIRE and ICE; the second names
    // only GOLD, which is no longer among them, so the catalogue ends empty while the stored order
    // is just GOLD.
    const std::vector<Row> rows = {
        {"sorted, unknown id dropped from the catalogue but kept in the order",
         {{{ICE, 2}, {FIRE, 1}, {"X", 3}}},
         {FIRE, ICE},
         {FIRE, ICE, "X"}},
        {"an id listed twice is taken once",
         {{{GOLD, 1}, {FIRE, 0}, {GOLD, 2}}},
         {FIRE, GOLD},
         {FIRE, GOLD, GOLD}},
        {"equal orders keep their places",
         {{{TOXIC, 1}, {D, 1}, {ICE, 0}}},
         {ICE, TOXIC, D},
         {ICE, TOXIC, D}},
        {"a later document narrows the narrowed list",
         {{{FIRE, 1}, {ICE, 2}}, {{{GOLD, 1}}}},
         {},
         {GOLD}},
    };
    for (const Row& row : rows) {
        // Cleared before the manager is rebuilt; otherwise it would start from the order of the
        // previous row and its catalogue would already be narrowed.
        Gameplay().cosmeticSettings->cosmeticOrder.reset();
        CosmeticManager* cosmetics = Fresh();
        for (const auto& update : row.updates) {
            SetOrder(update);
            // The manager is already running when the order changes, so it has to be told through
            // the event. One event per document makes it apply them one by one.
            TNGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
        }
        EXPECT_EQ(IdsOf(cosmetics->Catalogue()), row.catalogue) << row.what;
        EXPECT_EQ(StoredOrder(), row.storedOrder) << row.what;
    }
    // No order at all leaves the catalogue whole.
    Gameplay().cosmeticSettings->cosmeticOrder.reset();
    EXPECT_GE(Fresh()->Catalogue().size(), 8u);
}

TEST_F(CosmeticsTest, AFirstRunOwnsTheDefaultAndTheRecordSurvivesARestart) {
    SetOrder({{D, 0}, {FIRE, 1}, {ICE, 2}, {GOLD, 3}});
    CosmeticManager* cosmetics = Fresh();
    EXPECT_EQ(cosmetics->Unlocks().GetUnlockedItems(), Ids{D});
    EXPECT_EQ(cosmetics->Unlocks().GetSeenCosmetics(), Ids{D});
    EXPECT_EQ(cosmetics->GetClientIDOfCurrentCosmetic(), D);

    std::vector<std::string> events;
    // Both keys use the address of the same vector; the second argument, 1 or 2, keeps the two
    // subscriptions apart.
    UnlockManager::CosmeticEquipped().Add(
        Engine::HandlerKey(&events, 1),
        [&](const std::string& id) { events.push_back("eq " + id); });
    UnlockManager::CosmeticUnlocked().Add(
        Engine::HandlerKey(&events, 2),
        [&](const std::string& id) { events.push_back("un " + id); });
    cosmetics->UnlockItemWithClientID(FIRE, true);
    cosmetics->UnlockItemWithClientID(FIRE, true);  // owned: nothing
    // Two entries for two calls: the repeated unlock raises nothing. The sequence is checked too,
    // with the equip event ahead of the unlock event.
    EXPECT_EQ(events, (Ids{std::string("eq ") + FIRE, std::string("un ") + FIRE}));
    cosmetics->SkipItemWithClientID(ICE);
    cosmetics->SkipItemWithClientID(ICE);   // passed over twice, listed once
    cosmetics->SkipItemWithClientID(FIRE);  // owned: no change
    cosmetics->EquipCosmetic(GOLD);         // not owned: no change
    {
        // The capture covers just the two calls with an unknown id. The expected texts have two
        // spaces after the id, and the match depends on them.
        TestSupport::LogCapture log;
        cosmetics->UnlockItemWithClientID("nope", true);
        cosmetics->SkipItemWithClientID("nope");
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "nope  is not a valid unlock id"), 1);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "nope  is not a valid client id to skip"), 1);
    }
    EXPECT_EQ(cosmetics->Unlocks().GetSkippedItems(), Ids{ICE});

    // From here the values come from the save store, since the manager that made the changes is
    // gone.
    cosmetics = Fresh();
    EXPECT_EQ(cosmetics->Unlocks().GetUnlockedItems(), (Ids{D, FIRE}));
    EXPECT_EQ(cosmetics->Unlocks().GetSkippedItems(), Ids{ICE});
    // Ids stand in the order they were first seen: D from the first run, FIRE when unlocked, ICE
    // when skipped. GOLD was refused by the equip call and so never entered the record.
    EXPECT_EQ(cosmetics->Unlocks().GetSeenCosmetics(), (Ids{D, FIRE, ICE}));
    EXPECT_EQ(cosmetics->GetClientIDOfCurrentCosmetic(), FIRE);
    // Stepping goes through owned skins only and wraps. With D and FIRE owned and FIRE equipped,
    // next and previous both land on D.
    EXPECT_EQ(cosmetics->GetNextCosmeticID(), D);
    EXPECT_EQ(cosmetics->GetPreviousCosmeticID(), D);
    EXPECT_EQ(cosmetics->NumberOfCosmetics(), 3);

    // A record written with repeats (an older build) loads with each id once.
    Tarnel::SetList<std::string>(BucketGameplaySubmodule::SEEN_COSMETICS, {D, ICE, ICE, D},
                                 CosmeticManager::DEFAULT_SUB_KEY);
    // The first occurrence keeps its place: D, ICE, ICE, D loads as D, ICE.
    EXPECT_EQ(Fresh()->Unlocks().GetSeenCosmetics(), (Ids{D, ICE}));
}

TEST_F(CosmeticsTest, OnceEverySkinWasSeenThePassedOverOnesAreOfferedAgain) {
    // The default skin stands outside the order: the seen list holds one id more than the
    // catalogue, and the passed-over skins must still come back.
    SetOrder({{FIRE, 0}, {ICE, 1}, {GOLD, 2}});
    CosmeticManager* cosmetics = Fresh();
    cosmetics->SkipItemWithClientID(FIRE);
    cosmetics->SkipItemWithClientID(FIRE);
    cosmetics->UnlockItemWithClientID(ICE, false);
    // FIRE was skipped twice but counts once, and ICE is owned, so one skin is passed over.
    EXPECT_EQ(cosmetics->Unlocks().NumberOfCosmeticsSkipped(), 1);
    // Before this call the seen list is D, FIRE, ICE. Skipping GOLD completes the order, so the
    // skipped list is emptied and the skipped ids leave the seen list too. D and ICE remain, and
    // FIRE is again the first skin of the order still to be won.
    cosmetics->SkipItemWithClientID(GOLD);
    EXPECT_EQ(cosmetics->Unlocks().NumberOfCosmeticsSkipped(), 0);
    EXPECT_EQ(cosmetics->Unlocks().GetSeenCosmetics(), (Ids{D, ICE}));
    EXPECT_EQ(cosmetics->GetNextUnlock(false)->clientID, FIRE);
}

TEST_F(CosmeticsTest, TheNextUnlockIsTheFirstSkinOfTheOrderStillToBeWon) {
    struct Row {
        const char* what;
        Ids order;
        Ids unlocked, skipped;
        std::vector<std::pair<std::string, float>> progress;
        // True passes over skins that already have some progress; false lets them be offered. With
        // FIRE at 12.5 the answer is ICE for true and FIRE for false.
        bool ignoreProgress;
        // Empty means that no skin may be offered at all.
        std::optional<std::string> want;
    };
    const std::vector<Row> rows = {
        {"first neither owned nor skipped", {FIRE, ICE, GOLD}, {FIRE}, {ICE}, {}, false, GOLD},
        {"all owned: nothing", {FIRE, ICE, GOLD}, {FIRE, ICE, GOLD}, {}, {}, false, std::nullopt},
        {"the last merely skipped is still offered",
         {FIRE, ICE, GOLD},
         {FIRE, ICE},
         {GOLD},
         {},
         false,
         GOLD},
        {"a filling skin is taken for the box", {FIRE, ICE}, {}, {}, {{FIRE, 12.5f}}, true, ICE},
        {"and offered to the bar", {FIRE, ICE}, {}, {}, {{FIRE, 12.5f}}, false, FIRE},
        {"an ordered id missing from the catalogue is passed by",
         {"X", ICE},
         {},
         {},
         {},
         false,
         ICE},
        {"only missing ids: nothing, never the default",
         {"X", "Y"},
         {},
         {},
         {},
         false,
         std::nullopt},
        {"an empty order: nothing", {}, {}, {}, {}, false, std::nullopt},
    };
    Prize().enabled = true;
    Progress().isEnabled = true;
    // Numbers the sub-keys row0, row1 and so on. With a shared record the second row, which owns
    // all three skins, would leave nothing to win in the rows after it.
    int rowIndex = 0;
    for (const Row& row : rows) {
        // Progress is saved per skin id and not under the row's sub-key, so it is set back to zero
        // by hand; otherwise the 12.5 of one row would still be there in the next.
        for (const char* id : {FIRE, ICE, GOLD})
            Tarnel::SetFloat(BucketGameplaySubmodule::PROGRESS_REWARD_CURRENT_PROGRESS, 0.f, id);
        std::vector<std::pair<std::string, int>> order;
        // The position in the row becomes the order number: FIRE, ICE, GOLD get 0, 1, 2.
        for (std::size_t i = 0; i < row.order.size(); ++i)
            order.emplace_back(row.order[i], static_cast<int>(i));
        SetOrder(order);
        for (const auto& [id, percent] : row.progress)
            Tarnel::SetFloat(BucketGameplaySubmodule::PROGRESS_REWARD_CURRENT_PROGRESS, percent,
                             id);
        CosmeticManager* cosmetics = Fresh();
        // A record of its own per row: a first run under a new sub-key.
        cosmetics->Unlocks().ConfigureSystem(D, "row" + std::to_string(rowIndex++));
        for (const std::string& id : row.unlocked) cosmetics->UnlockItemWithClientID(id, false);
        for (const std::string& id : row.skipped) cosmetics->SkipItemWithClientID(id);
        const auto next = cosmetics->GetNextUnlock(row.ignoreProgress);
        // Both sides are optionals, so a row that expects nothing is compared without reading
        // through an empty result.
        EXPECT_EQ(next ? std::optional<std::string>(next->clientID) : std::nullopt, row.want)
            << row.what;
    }
}

TEST_F(CosmeticsTest, TheProjectileSourceWearsTheEquippedSkin) {
    SetOrder({{D, 0}, {FIRE, 1}});
    CosmeticManager* cosmetics = Fresh();
    cosmetics->UnlockItemWithClientID(FIRE, true);
    ProjectileSkin skin;
    ASSERT_TRUE(ProjectileSkinSource::Get());
    // Fills the skin and reports whether it could. The rest of the test compares against it, so a
    // failure here is fatal.
    ASSERT_TRUE(ProjectileSkinSource::Get()->EquippedSkin(skin));
    EXPECT_EQ(skin.colour1, cosmetics->GetCosmeticFromClientID(FIRE).projectileColor1);
    EXPECT_EQ(skin.trailTemplate, cosmetics->GetCosmeticFromClientID(FIRE).skinTemplate.Get());
    // Shows that the two skins differ in this colour; if they were equal, the match with FIRE
    // above would prove nothing.
    EXPECT_NE(skin.colour1, cosmetics->GetCosmeticFromClientID(D).projectileColor1);

    // The projectile configured by a cannon wears it: body colours and a trail clone.
    auto* bullet = Engine::Instantiate(Engine::Resources::LoadTemplate("Gameplay/Bullet"))
                       ->GetComponent<Bullet>();
    ASSERT_TRUE(bullet);
    // The material and the trail are read after Config, which is the step that dresses the bullet.
    // A null argument is enough for that.
    bullet->Config(nullptr);
    auto material = bullet->m_meshRenderer.Get()->sharedMaterial();
    EXPECT_EQ(material->GetColor(Bullet::COLOUR_1_PARAM), skin.colour1);
    EXPECT_EQ(material->GetColor(Bullet::COLOUR_2_PARAM), skin.colour2);
    Engine::Transform* trail = bullet->m_trailParent.Get();
    // Exactly one trail is expected, and the check has to pass before child 0 is read.
    ASSERT_EQ(trail->childCount(), 1);
    EXPECT_TRUE(trail->GetChild(0)->gameObject()->GetComponent<Engine::TrailRenderer>());
}

}  // namespace
