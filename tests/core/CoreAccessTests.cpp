// The core access object's saved values over a real save store, and its defaults without one.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"
#include "core/SaveData/BucketGDPR.h"
#include "core/SaveData/BucketUseStats.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Tarnel.h"
#include "engine/io/Preferences.h"
#include "support/TempFolder.h"

namespace CoreTest {
namespace {

using TNCore::Revovavo;
namespace Keys = TNCore::SaveData;

// Runs the locator's shortcuts against a save store kept in a temporary folder. SetUp opens only
// the preferences; a test calls StartStore itself, so that it can also run without a store or
// start one twice.
class CoreAccessTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        m_preferences = std::make_unique<Engine::Preferences>(m_data / "prefs.sqlite");
    }
    // Needs m_preferences to be open. The store and the locator are given raw pointers while the
    // fixture keeps ownership, so neither object may be replaced while the locator still refers to
    // it.
    void StartStore() {
        m_store =
            std::make_unique<TNCore::SaveData::SaveDataManager>("1.2.1.1101", m_preferences.get());
        m_store->Initialise(nullptr);
        Revovavo::Instance().InitialiseCoreRevovavo(m_store.get(), nullptr, nullptr, nullptr,
                                                    nullptr, nullptr);
    }

    // Members are destroyed in reverse order: the store, then the preferences it uses, then the
    // folder holding the file. All three outlive TearDown, which shuts the World down first.
    TestSupport::TempFolder m_data;
    std::unique_ptr<Engine::Preferences> m_preferences;
    std::unique_ptr<TNCore::SaveData::SaveDataManager> m_store;
};

TEST_F(CoreAccessTest, ValuesSavedThroughTheShortcutsReadBackAfterARestart) {
    StartStore();
    // This is 2^53 + 1. A trip through a double would give 9007199254740992, so an exact match
    // proves that the value stays an integer all the way.
    const std::int64_t big = 9007199254740993LL;  // not representable as a 64-bit float
    Tarnel::SetInt(Keys::BucketUseStats::SESSION_COUNT, 12);
    Tarnel::SetLong(Keys::BucketUseStats::INSTALL_TIME, big);
    // The last argument separates entries under one key: "v2" holds a bool and "list" holds a
    // list, and neither disturbs the other.
    Tarnel::SetBool(Keys::BucketGDPR::AGREED, true, "v2");
    Tarnel::SetList<std::string>(Keys::BucketGDPR::AGREED, {"a", "b"}, "list");
    // A missing counter starts from 0, and the call returns the new total: 0 + 3 = 3, then 3 + 2 =
    // 5.
    EXPECT_EQ(Tarnel::IncrementAndSetInt(Keys::BucketUseStats::BOOT_COUNT, "", 3), 3);
    EXPECT_EQ(Tarnel::IncrementAndSetInt(Keys::BucketUseStats::BOOT_COUNT, "", 2), 5);
    Tarnel::Save();
    EXPECT_FALSE(m_preferences->HasPendingChanges());

    // A restart in miniature. The locator lets go of the store first, then the store goes before
    // the preferences it points to, and the same file is opened again.
    Revovavo::Instance().Reset();
    m_store.reset();
    m_preferences = std::make_unique<Engine::Preferences>(m_data / "prefs.sqlite");
    StartStore();
    // The defaults passed here differ from the stored values, so a lost value cannot pass for one
    // that was read back.
    EXPECT_EQ(Tarnel::GetInt(Keys::BucketUseStats::SESSION_COUNT, -1), 12);
    EXPECT_EQ(Tarnel::GetLong(Keys::BucketUseStats::INSTALL_TIME, -1), big);
    EXPECT_TRUE(Tarnel::GetBool(Keys::BucketGDPR::AGREED, false, "v2"));
    // Nothing was written under "v1", so the default comes back even though "v2" holds true.
    EXPECT_FALSE(Tarnel::GetBool(Keys::BucketGDPR::AGREED, false, "v1"));
    EXPECT_EQ(Tarnel::GetList<std::string>(Keys::BucketGDPR::AGREED, "list"),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Tarnel::GetInt(Keys::BucketUseStats::BOOT_COUNT, 0), 5);
}

TEST_F(CoreAccessTest, DeletedValuesReadAsTheDefault) {
    StartStore();
    Tarnel::SetString(Keys::BucketUseStats::SESSION_COUNT, "x");
    Revovavo::Instance().Core()->DeleteKey(Keys::BucketUseStats::SESSION_COUNT);
    EXPECT_EQ(Tarnel::GetString(Keys::BucketUseStats::SESSION_COUNT, "none"), "none");
}

TEST_F(CoreAccessTest, WithoutASaveStoreReadsAnswerDefaultsAndNothingIsWrittenOrFlushed) {
    // The locator is initialised but has no store, so Core() can still be called and has to cope
    // with the null pointer itself.
    Revovavo::Instance().InitialiseCoreRevovavo(nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr);
    // This change is made directly on the preferences. That it is still pending after Save and
    // RecordNewPlay shows that neither of them flushed.
    m_preferences->SetInt("pending", 1);
    Tarnel::SetInt(Keys::BucketUseStats::SESSION_COUNT, 3);
    Tarnel::Save();
    Tarnel::RecordNewPlay();
    EXPECT_TRUE(m_preferences->HasPendingChanges());
    EXPECT_EQ(Tarnel::GetInt(Keys::BucketUseStats::SESSION_COUNT, -1), -1);
    EXPECT_EQ(Tarnel::GetLong("k", -5), -5);
    EXPECT_EQ(Tarnel::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(Tarnel::GetString("k", "d"), "d");
    EXPECT_TRUE((Tarnel::GetList<int>("k").empty()));
    // The extra parentheses are needed: without them the macro would split its argument at the
    // comma between the template types.
    EXPECT_TRUE((Tarnel::GetDictionary<std::string, int>("k").empty()));
    EXPECT_EQ(Revovavo::Instance().Core()->DeviceGetLanguageCode(), "");
    EXPECT_EQ(Revovavo::Instance().Core()->GetUseStats(), nullptr);
}

}  // namespace
}  // namespace CoreTest
