/*
 * Opens the save store with the game's own save interface over a preferences file in a temporary
 * folder, and checks which bucket owns each game key, what a new install reads, and what is still
 * there after a restart. The fixture opens the store before each test; Restart drops the store and
 * the preferences and opens both again on the same file. Values therefore reach the second store
 * through that file, once Save has been called. The two key lists hold the saved names as plain
 * text, so the ownership test notices when a key is renamed or moves to the other bucket.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SaveData/SaveDataManager.h"
#include "engine/io/Preferences.h"
#include "gameplay/BucketGameplay.h"
#include "screens/BucketGameplaySubmodule.h"
#include "screens/ProjectSaveDataInterface.h"
#include "support/TempFolder.h"

using TNCore::SaveData::SaveDataManager;

namespace {

class GameBucketsTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    // Used for the first start and for every restart. The preferences come first because the store
    // is given a plain pointer to them, and Initialise has to run before any bucket is asked for.
    void Open() {
        m_prefs = std::make_unique<Engine::Preferences>(m_dir / "prefs.sqlite");
        m_store = std::make_unique<SaveDataManager>("1.2.1.1101", m_prefs.get());
        m_store->Initialise(&m_interface);
    }
    void Restart() {
        // The store goes before the preferences it points to. Calling Open directly would replace
        // the preferences first and leave the old store with a dangling pointer for a moment.
        m_store.reset();
        m_prefs.reset();
        Open();
    }

    // Members are destroyed from the bottom up: store, preferences, interface, then the folder.
    // Moving m_store above m_prefs or m_interface would let it outlive what it was given.
    TestSupport::TempFolder m_dir;
    ProjectSaveDataInterface m_interface;
    std::unique_ptr<Engine::Preferences> m_prefs;
    std::unique_ptr<SaveDataManager> m_store;
};

// These names are what existing saves are stored under. A renamed key would no longer find a
// player's old value, so the text is repeated here and not taken from the bucket constants.
const std::vector<std::string> GAMEPLAY_KEYS = {"sample_ley", "multishot_enabled",
                                                "multishot_ftue_complete", "audio_setting_toggled",
                                                "keys_given"};
const std::vector<std::string> SUBMODULE_KEYS = {"simple_bank_money",
                                                 "progress_manager_level",
                                                 "progress_manager_stage",
                                                 "upgrade_manager_upgrade",
                                                 "while_away_time_stamp",
                                                 "upgrade_purchased",
                                                 "upgrade_unafford_cost",
                                                 "unlocked_items",
                                                 "skipped_items",
                                                 "current_cosmetic",
                                                 "prize_box_keys",
                                                 "prize_box_current_index",
                                                 "progress_reward_current_progress",
                                                 "seen_cosmetics",
                                                 "double_button_ignore_count",
                                                 "visits_to_prize_box_screen",
                                                 "cosmetic_unlock_index",
                                                 "visits_to_prize_box_screen_no_cosmetic",
                                                 "upgrade_afford_cost"};

}  // namespace

TEST_F(GameBucketsTest, TheGameAddsItsTwoBucketsAfterTheFrameworksInOrder) {
    const auto& buckets = m_store->GetBuckets();
    // Twelve framework buckets come first, at indexes 0 to 11, and the game's two take 12 and 13.
    // The size is asserted because the next lines index straight into the list; a new framework
    // bucket means changing all three numbers.
    ASSERT_EQ(buckets.size(), 14u);
    EXPECT_EQ(buckets[12]->GetBucketKey(), "BUCKET_GAMEPLAYSUBMODULE");
    EXPECT_EQ(buckets[13]->GetBucketKey(), "BUCKET_GAMEPLAY");
}

TEST_F(GameBucketsTest, EveryGameValueKeyIsOwnedByItsBucket) {
    for (const std::string& key : GAMEPLAY_KEYS) {
        // An unowned key gives a null bucket, so this stops the test before the next line
        // dereferences it, and the message says which key was missing.
        ASSERT_NE(m_store->GetBucketForKey(key), nullptr) << key;
        EXPECT_EQ(m_store->GetBucketForKey(key)->GetBucketKey(), "BUCKET_GAMEPLAY") << key;
    }
    for (const std::string& key : SUBMODULE_KEYS) {
        ASSERT_NE(m_store->GetBucketForKey(key), nullptr) << key;
        EXPECT_EQ(m_store->GetBucketForKey(key)->GetBucketKey(), "BUCKET_GAMEPLAYSUBMODULE") << key;
    }
}

TEST_F(GameBucketsTest, AFreshInstallReadsEveryDefault) {
    EXPECT_EQ(m_store->GetInt(BucketGameplaySubmodule::PROGRESS_MANAGER_LEVEL, "", 0), 0);
    EXPECT_EQ(m_store->GetInt(BucketGameplaySubmodule::PRIZE_BOX_KEYS, "", 0), 0);
    EXPECT_EQ(m_store->GetLong(BucketGameplaySubmodule::SIMPLE_BANK_MONEY, "", 0), 0);
    // The second argument picks one entry under the key, here "3"; the other calls in this test
    // pass an empty one for values that exist once.
    EXPECT_FALSE(m_store->GetBool(BucketGameplay::KEYS_GIVEN, "3", false));
    EXPECT_TRUE(m_store->GetList<std::string>(BucketGameplaySubmodule::UNLOCKED_ITEMS, "").empty());
}

TEST_F(GameBucketsTest, GameValuesSurviveARestart) {
    m_store->SetInt(BucketGameplaySubmodule::PROGRESS_MANAGER_LEVEL, "", 12);
    // Each value differs from the fallback passed when it is read back, so a lost value cannot
    // pass unnoticed. The bank amount of 123456789012345 is far above 2147483647 and would be
    // damaged by any step through a 32-bit integer.
    m_store->SetLong(BucketGameplaySubmodule::SIMPLE_BANK_MONEY, "", 123456789012345);
    m_store->SetBool(BucketGameplay::KEYS_GIVEN, "7", true);
    m_store->SetBool(BucketGameplay::MULTISHOT_ENABLED, "", true);
    m_store->SetFloat(BucketGameplaySubmodule::PROGRESS_REWARD_CURRENT_PROGRESS, "skin_3", 0.35f);
    m_store->SetList<std::string>(BucketGameplaySubmodule::UNLOCKED_ITEMS, "",
                                  {"default", "skin_3"});
    m_store->SetString(BucketGameplaySubmodule::CURRENT_COSMETIC, "", "skin_3");
    // Saved explicitly before the restart, so the test does not depend on anything being written
    // when the store is destroyed.
    m_store->Save();
    Restart();
    EXPECT_EQ(m_store->GetInt(BucketGameplaySubmodule::PROGRESS_MANAGER_LEVEL, "", 0), 12);
    EXPECT_EQ(m_store->GetLong(BucketGameplaySubmodule::SIMPLE_BANK_MONEY, "", 0), 123456789012345);
    EXPECT_TRUE(m_store->GetBool(BucketGameplay::KEYS_GIVEN, "7", false));
    // Entry "7" was set and "8" was not, which shows that the entries under one key are kept apart
    // after loading too.
    EXPECT_FALSE(m_store->GetBool(BucketGameplay::KEYS_GIVEN, "8", false));
    EXPECT_TRUE(m_store->GetBool(BucketGameplay::MULTISHOT_ENABLED, "", false));
    // Compared exactly and not within a tolerance: the float has to come back as the very same
    // value, so a text form with too few digits would fail here.
    EXPECT_EQ(
        m_store->GetFloat(BucketGameplaySubmodule::PROGRESS_REWARD_CURRENT_PROGRESS, "skin_3", 0),
        0.35f);
    EXPECT_EQ(m_store->GetList<std::string>(BucketGameplaySubmodule::UNLOCKED_ITEMS, ""),
              (std::vector<std::string>{"default", "skin_3"}));
    EXPECT_EQ(m_store->GetString(BucketGameplaySubmodule::CURRENT_COSMETIC, "", ""), "skin_3");
    // Each bucket is found in the preferences under its own bucket key, which ties the names
    // checked above to what is actually stored.
    EXPECT_TRUE(m_prefs->HasKey("BUCKET_GAMEPLAY"));
    EXPECT_TRUE(m_prefs->HasKey("BUCKET_GAMEPLAYSUBMODULE"));
}
