/*
 * Drives a save store through its public calls over a preferences file in a temporary folder,
 * checking what it answers, what it writes and what outlives a reopen. A value is addressed by
 * value key plus sub-key, lives in the bucket that registered the value key, and reaches the
 * preferences inside one entry per bucket when the store saves. The fixture owns both the
 * preferences and the store that points at them, so the preferences open first and close last.
 * Tests that need an entry the store would not write put it into the file while both are closed,
 * then reopen and look at the load state. Changes not yet saved are lost on a reopen, which is how
 * the tests tell memory from disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/SaveData/BucketAudio.h"
#include "core/SaveData/BucketCrossPromotion.h"
#include "core/SaveData/BucketDevice.h"
#include "core/SaveData/BucketGDPR.h"
#include "core/SaveData/BucketUseStats.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Utils/Base64.h"
#include "core/Utils/Compression.h"
#include "core/Utils/JsonSerializer.h"
#include "engine/io/Preferences.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using TNCore::SaveData::BucketBase;
using TNCore::SaveData::SaveDataManager;
using TNCore::SaveData::ValueKeyMap;
using TNCore::Utils::Compression;
using TNCore::Utils::JsonSerializer;
using TNCore::Utils::JsonValue;
using LoadState = BucketBase::LoadState;

namespace {

// Ends up inside each wrapper the store writes. StoredEntryIsTheCompressedWrapperInTableOrder
// spells the same text out by hand, so the two have to change together.
constexpr const char* VERSION = "1.2.1.1101";

// A game bucket for the delegate: storage key and value keys chosen by the test.
class TestBucket : public BucketBase {
public:
    TestBucket(std::string storageKey, std::vector<std::string> keys)
        : m_storageKey(std::move(storageKey)), m_keys(std::move(keys)) {}
    std::string GetBucketKey() const override { return m_storageKey; }
    // Registers the names with this bucket as owner, which is what lets GetBucketForKey lead from
    // a value key back here. A name that an earlier bucket already holds stays with that bucket.
    void AddKeys(ValueKeyMap& keys) override {
        for (const std::string& key : m_keys) keys.Add(key, this);
    }

private:
    std::string m_storageKey;
    std::vector<std::string> m_keys;
};

// Stands in for the game: the store asks it for the project's own buckets, which come after the
// framework's.
class TestDelegate : public SaveDataManager::IDelegate {
public:
    // Open to the tests, which may add buckets and then call Restart(); a store that is already
    // initialised does not pick up the change. "flag_" ends in an underscore because a sub-key is
    // appended with nothing in between, so sub-key "1" gives "flag_1".
    std::vector<std::pair<std::string, std::vector<std::string>>> buckets = {
        {"BUCKET_TEST", {"level", "coins", "ratio", "name", "owned", "ratings", "flag_"}}};
    // Builds new buckets for each store and hands over their ownership, so the same delegate can
    // serve one store after another.
    void CreateProjectBuckets(std::vector<std::unique_ptr<BucketBase>>& out) override {
        for (const auto& [key, keys] : buckets)
            out.push_back(std::make_unique<TestBucket>(key, keys));
    }
};

// A save store over its own preferences file; Restart() drops both without saving and opens
// them again, as a new process would.
class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }

    // The order matters: the store takes a bare pointer to the preferences, and its buckets exist
    // and are loaded only after Initialise().
    void Open() {
        m_prefs = std::make_unique<Engine::Preferences>(m_dir / "prefs.sqlite");
        m_store = std::make_unique<SaveDataManager>(VERSION, m_prefs.get());
        m_store->Initialise(&m_delegate);
    }
    void Restart() {
        // The store goes first because it still points at the preferences.
        m_store.reset();
        m_prefs.reset();
        Open();
    }
    // Writes a raw entry into the preferences file, as an older version or damage would.
    void WriteRawEntry(const std::string& key, const std::string& text) {
        // Both are closed so that the entry is changed behind nobody's back; the store built by
        // Open() then meets it during its normal load.
        m_store.reset();
        m_prefs.reset();
        {
            // The braces end this object's life before Open() puts another Preferences on the same
            // file.
            Engine::Preferences raw(m_dir / "prefs.sqlite");
            raw.SetString(key, text);
            // Setting a string leaves a pending change; Save() is what brings it to the file.
            raw.Save();
        }
        Open();
    }
    // Takes a value key that some bucket registered, without its sub-key. The reference belongs to
    // the current store, so after Restart() or WriteRawEntry() it has to be fetched again.
    BucketBase& Bucket(const char* valueKey) {
        BucketBase* bucket = m_store->GetBucketForKey(valueKey);
        EXPECT_NE(bucket, nullptr) << valueKey;
        return *bucket;
    }

    // Members are destroyed in reverse order: store, preferences, delegate, folder. Keeping the
    // folder first and the store last means nothing outlives what it points at.
    TestSupport::TempFolder m_dir;
    TestDelegate m_delegate;
    std::unique_ptr<Engine::Preferences> m_prefs;
    std::unique_ptr<SaveDataManager> m_store;
};

}  // namespace

TEST_F(SaveStoreTest, FreshInstallGivesEveryDefault) {
    EXPECT_EQ(m_store->GetInt("level", "", 7), 7);
    EXPECT_EQ(m_store->GetBool("flag_", "1", true), true);
    EXPECT_EQ(m_store->GetFloat("ratio", "", 0.25f), 0.25f);
    EXPECT_EQ(m_store->GetLong("coins", "", -5), -5);
    EXPECT_EQ(m_store->GetString("name", "", "none"), "none");
    EXPECT_TRUE(m_store->GetList<std::string>("owned", "").empty());
    // A missing entry counts as Empty, which is a different state from Unreadable, and this holds
    // for the framework's buckets as well as the game's.
    for (const auto& bucket : m_store->GetBuckets()) {
        EXPECT_EQ(bucket->GetLoadState(), LoadState::Empty) << bucket->GetBucketKey();
    }
}

TEST_F(SaveStoreTest, EveryValueKindSurvivesASaveAndRestart) {
    m_store->SetInt("level", "", 42);
    m_store->SetBool("flag_", "1", true);
    m_store->SetBool("flag_", "2", false);
    // 0.1 has no exact binary form, so the stored text needs enough digits to give back the
    // identical float; the check below compares for equality, not closeness.
    m_store->SetFloat("ratio", "", 0.1f);
    m_store->SetFloat("ratio", "whole", 2.0f);
    // Too large for 32 bits, so a path that narrowed longs to int would show here.
    m_store->SetLong("coins", "", 1577836800000);
    // This is 2^53 + 1. Passed through a double it would come back as 9007199254740992, one too
    // low.
    m_store->SetLong("coins", "big", 9007199254740993);  // not representable as a double
    // The lowest value has no positive counterpart in its type, so reading the digits first and
    // negating afterwards would overflow.
    m_store->SetLong("coins", "min", std::numeric_limits<std::int64_t>::min());
    m_store->SetInt("level", "min", std::numeric_limits<std::int32_t>::min());
    // Mixes a two-byte and a four-byte UTF-8 character with quotes and a line break, so both the
    // JSON escaping and the byte-wise handling of text are exercised.
    m_store->SetString("name", "", "caf\xC3\xA9 \"quoted\"\n\xF0\x9F\x98\x80");
    m_store->SetList<std::string>("owned", "", {"red", "blue", "\xC3\xA9"});
    m_store->SetList<int>("ratings", "", {1, -2, 3});
    m_store->SetList<float>("ratings", "f", {0.5f, 1.1f});
    // A list and a dictionary share the value key "owned"; the sub-key "dict" keeps them apart.
    m_store->SetDictionary<std::string, int>("owned", "dict", {{"a", 1}, {"b", 2}});
    m_store->Save();
    Restart();

    EXPECT_EQ(m_store->GetInt("level", "", 0), 42);
    EXPECT_TRUE(m_store->GetBool("flag_", "1", false));
    // The default is the opposite of the stored value, so a lost entry cannot pass for a stored
    // false.
    EXPECT_FALSE(m_store->GetBool("flag_", "2", true));
    EXPECT_EQ(m_store->GetFloat("ratio", "", 0), 0.1f);
    // A whole float comes back as an integer; the float read still gives it.
    EXPECT_TRUE(Bucket("ratio").GetValue("ratiowhole")->IsInt());
    EXPECT_EQ(m_store->GetFloat("ratio", "whole", 0), 2.0f);
    EXPECT_EQ(m_store->GetLong("coins", "", 0), 1577836800000);
    EXPECT_EQ(m_store->GetLong("coins", "big", 0), 9007199254740993);
    EXPECT_EQ(m_store->GetLong("coins", "min", 0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(m_store->GetInt("level", "min", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(m_store->GetString("name", "", ""), "caf\xC3\xA9 \"quoted\"\n\xF0\x9F\x98\x80");
    EXPECT_EQ(m_store->GetList<std::string>("owned", ""),
              (std::vector<std::string>{"red", "blue", "\xC3\xA9"}));
    EXPECT_EQ(m_store->GetList<int>("ratings", ""), (std::vector<int>{1, -2, 3}));
    EXPECT_EQ(m_store->GetList<float>("ratings", "f"), (std::vector<float>{0.5f, 1.1f}));
    EXPECT_EQ((m_store->GetDictionary<std::string, int>("owned", "dict")),
              (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
}

TEST_F(SaveStoreTest, BoolsAreOneOrZeroAndTrueOnlyForOne) {
    m_store->SetBool("flag_", "x", true);
    EXPECT_EQ(m_store->GetInt("flag_", "x", -1), 1);
    m_store->SetBool("flag_", "x", false);
    // With -1 as default, a stored false (0) can be told from a flag that has no value.
    EXPECT_EQ(m_store->GetInt("flag_", "x", -1), 0);
    EXPECT_EQ(m_store->GetInt("flag_", "never", -1), -1);  // never answered
    // A bool read compares with 1 and does not test for non-zero. Both 2 and -1 read as false, and
    // the default of true shows that the stored number was used.
    m_store->SetInt("flag_", "x", 2);
    EXPECT_FALSE(m_store->GetBool("flag_", "x", true));
    m_store->SetInt("flag_", "x", -1);
    EXPECT_FALSE(m_store->GetBool("flag_", "x", true));
}

TEST_F(SaveStoreTest, LongsAreDecimalTextAndOnlyTextReadsAsALong) {
    m_store->SetLong("coins", "", 1577836800000);
    // Reads the raw value out of the bucket, past the typed getters, to pin the stored form. Being
    // text is what keeps a long exact at any size.
    EXPECT_EQ(*Bucket("coins").GetValue("coins")->GetString(), "1577836800000");
    m_store->SetLong("coins", "", -42);
    EXPECT_EQ(*Bucket("coins").GetValue("coins")->GetString(), "-42");
    m_store->SetInt("coins", "number", 5);  // a number, not text
    // A value of the wrong kind counts as no answer, so the default 99 comes back. Text of the
    // right kind that does not parse gives 0 instead, as the next checks show.
    EXPECT_EQ(m_store->GetLong("coins", "number", 99), 99);
    // The leading digits do not count: "12abc" gives 0, not 12.
    m_store->SetString("coins", "text", "12abc");
    EXPECT_EQ(m_store->GetLong("coins", "text", 99), 0);
    m_store->SetString("coins", "empty", "");
    EXPECT_EQ(m_store->GetLong("coins", "empty", 99), 0);
}

TEST_F(SaveStoreTest, MismatchedKindsGiveTheDefaultAndFloatsConvert) {
    m_store->SetInt("level", "", 3);
    // Float reads are the lenient ones: they accept an integer (3 gives 3.0) and text that holds a
    // number ("2.5" gives 2.5). The int read of the same text converts nothing and returns its
    // default 9.
    EXPECT_EQ(m_store->GetFloat("level", "", 0), 3.0f);
    EXPECT_EQ(m_store->GetString("level", "", "d"), "d");
    m_store->SetString("name", "", "2.5");
    EXPECT_EQ(m_store->GetFloat("name", "", 0), 2.5f);
    EXPECT_EQ(m_store->GetInt("name", "", 9), 9);
    m_store->SetString("name", "", "words");
    // Text that is not a number gives a float read its default, unlike a long read, which gives 0.
    EXPECT_EQ(m_store->GetFloat("name", "", 0.5f), 0.5f);
    m_store->SetFloat("ratio", "", 1.5f);
    // A fractional value is not cut down to 1; the int read falls back to 4.
    EXPECT_EQ(m_store->GetInt("ratio", "", 4), 4);
    m_store->SetString("owned", "", "not a list");
    EXPECT_TRUE(m_store->GetList<std::string>("owned", "").empty());
    m_store->SetList<int>("owned", "", {1, 2});
    // The list itself is there, but its elements are of another kind, and the answer is an empty
    // list rather than converted elements.
    EXPECT_TRUE(m_store->GetList<std::string>("owned", "").empty());
}

TEST_F(SaveStoreTest, SubKeysLiveSideBySideInTheValueKeysBucket) {
    m_store->SetBool(TNCore::SaveData::BucketGDPR::AGREED, "1", true);
    m_store->SetBool(TNCore::SaveData::BucketGDPR::AGREED, "2", false);
    // Ownership is looked up by the bare value key, while the values sit under the joined names
    // "agreed_1" and "agreed_2".
    BucketBase& gdpr = Bucket("agreed_");
    EXPECT_EQ(gdpr.GetBucketKey(), "GDPR");
    ASSERT_NE(gdpr.GetValue("agreed_1"), nullptr);
    ASSERT_NE(gdpr.GetValue("agreed_2"), nullptr);
    EXPECT_TRUE(m_store->GetBool("agreed_", "1", false));
    EXPECT_FALSE(m_store->GetBool("agreed_", "2", true));
    m_store->SetInt("CrossPromotionLocDay", "main_menu", 200);
    EXPECT_EQ(Bucket("CrossPromotionLocDay").GetBucketKey(), "BUCKET_CROSS_PROMOTION");
    // There is no separator between value key and sub-key, so "CrossPromotionLocDay" and
    // "main_menu" join into one word.
    EXPECT_EQ(*Bucket("CrossPromotionLocDay").GetValue("CrossPromotionLocDaymain_menu")->GetInt(),
              200);
}

TEST_F(SaveStoreTest, LegacyBareKeyPreferencesAnswerAllButLongReads) {
    // Same closing and reopening as WriteRawEntry(), written out because this test needs ints and
    // floats as well as text.
    m_store.reset();
    m_prefs.reset();
    {
        Engine::Preferences raw(m_dir / "prefs.sqlite");
        raw.SetInt("level", 11);
        raw.SetFloat("ratio", 0.75f);
        raw.SetString("name", "old");
        raw.SetInt("flag_", 1);
        raw.SetString("coins", "123");
        raw.Save();
    }
    Open();
    // The bucket has no "level", so the read falls through to the preference of that name.
    EXPECT_EQ(m_store->GetInt("level", "", 0), 11);
    EXPECT_EQ(m_store->GetInt("level", "sub", 0), 11);  // found under the bare value key
    EXPECT_EQ(m_store->GetFloat("ratio", "", 0), 0.75f);
    EXPECT_EQ(m_store->GetString("name", "", ""), "old");
    EXPECT_TRUE(m_store->GetBool("flag_", "3", false));
    // The preference holds "123", a valid number, yet the default 7 comes back because long reads
    // do not consult the bare keys.
    EXPECT_EQ(m_store->GetLong("coins", "", 7), 7);
    EXPECT_EQ(m_store->GetInt("name", "", 5), 5);  // a text preference read as an int
    // Values in the bucket win over preferences.
    m_store->SetInt("level", "", 12);
    EXPECT_EQ(m_store->GetInt("level", "", 0), 12);
}

TEST_F(SaveStoreTest, StoredEntryIsTheCompressedWrapperInTableOrder) {
    m_store->SetInt("level", "", 3);
    m_store->SetString("name", "", "x");
    m_store->Save();
    std::string entry = m_prefs->GetString("BUCKET_TEST");
    // rfind with position 0 tests for a prefix. The spacing and the order of the wrapper's fields
    // are part of what is checked.
    ASSERT_EQ(entry.rfind(R"({"version":"1.2.1.1101", "compressed":true, "data":")", 0), 0u)
        << entry;
    JsonValue wrapper = JsonSerializer::JsonDecode(entry);
    ASSERT_TRUE(wrapper.IsTable());
    // Undoes the stored form by hand, wrapper first and then the compressed text in "data", so
    // that a mistake shared by the store's own save and load would still show.
    auto json = Compression::DecompressStringGZip(*wrapper.Find("data")->GetString());
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ(*json, R"({"level":3, "name":"x"})");
}

TEST_F(SaveStoreTest, OnlyChangedBucketsAreWritten) {
    m_store->SetInt("level", "", 1);
    m_store->SetString("vendor_id", "", "V");
    m_store->Save();
    // Save() goes all the way to the file, so nothing is left pending in the preferences.
    EXPECT_FALSE(m_prefs->HasPendingChanges());
    // Kept to compare with later: the device bucket does not change again in this test, so its
    // entry has to stay identical.
    std::string device = m_prefs->GetString("BUCKET_DEVICE");

    // Pausing again without a change writes nothing.
    m_store->DoOnApplicationPause(true);
    EXPECT_FALSE(m_prefs->HasPendingChanges());

    m_store->SetInt("level", "", 2);
    // The change is so far marked on its bucket alone; the preferences do not know of it until a
    // save.
    EXPECT_TRUE(Bucket("level").NeedsSaveToDisk());
    EXPECT_FALSE(Bucket("vendor_id").NeedsSaveToDisk());
    // Resuming writes nothing, the change stays pending in the bucket.
    m_store->DoOnApplicationPause(false);
    EXPECT_FALSE(m_prefs->HasPendingChanges());
    EXPECT_TRUE(Bucket("level").NeedsSaveToDisk());

    // Deleting an absent key keeps the unsaved change to be written.
    m_store->DeleteKey("level", "absent");
    // SaveToDisk() is the first half of a save. It moves the changed bucket into the preferences
    // and clears its mark, but leaves the preferences with a pending change.
    m_store->SaveToDisk();
    EXPECT_TRUE(m_prefs->HasPendingChanges());
    EXPECT_FALSE(Bucket("level").NeedsSaveToDisk());
    EXPECT_EQ(m_prefs->GetString("BUCKET_DEVICE"), device);
    // At this point no bucket is marked any more, so quitting has to write out the pending
    // preferences too. Otherwise Restart() would bring back level 1.
    m_store->DoOnApplicationQuit();
    Restart();
    EXPECT_EQ(m_store->GetInt("level", "", 0), 2);
    EXPECT_EQ(m_store->GetString("vendor_id", "", ""), "V");
}

TEST_F(SaveStoreTest, DeletingAPresentKeyMarksTheBucketForSaving) {
    m_store->SetInt("level", "", 1);
    m_store->Save();
    m_store->DeleteKey("level", "");
    // A removal is a change like a new value; without the mark the next save would skip the bucket
    // and the old 1 would return after a restart.
    EXPECT_TRUE(Bucket("level").NeedsSaveToDisk());
    m_store->Save();
    Restart();
    EXPECT_EQ(m_store->GetInt("level", "", -1), -1);
}

TEST_F(SaveStoreTest, OlderPlainFormLoadsAndStaysPlainUntilItChanges) {
    // The older form is the bare value table, with no version, flag or "data" around it.
    WriteRawEntry("BUCKET_DEVICE", R"({"vendor_id":"ABC"})");
    EXPECT_EQ(Bucket("vendor_id").GetLoadState(), LoadState::Loaded);
    EXPECT_EQ(m_store->GetString("vendor_id", "", ""), "ABC");
    m_store->Save();
    // Loading does not mark the bucket, so saving leaves the old text byte for byte.
    EXPECT_EQ(m_prefs->GetString("BUCKET_DEVICE"), R"({"vendor_id":"ABC"})");
    m_store->SetString("vendor_id", "", "DEF");
    m_store->Save();
    // The first real change rewrites the whole bucket in the wrapper form.
    EXPECT_EQ(m_prefs->GetString("BUCKET_DEVICE").rfind(R"({"version":)", 0), 0u);
    Restart();
    EXPECT_EQ(m_store->GetString("vendor_id", "", ""), "DEF");
}

TEST_F(SaveStoreTest, AnUncompressedWrapperIsItsOwnTable) {
    // With the flag false there is no "data" to unpack, and the values are read from beside the
    // flag itself.
    WriteRawEntry("BUCKET_DEVICE", R"({"compressed":false, "vendor_id":"P"})");
    EXPECT_EQ(m_store->GetString("vendor_id", "", ""), "P");
}

TEST_F(SaveStoreTest, DeleteAllLeavesEveryBucketAnEmptyWrapperAfterAPause) {
    m_store->SetInt("level", "", 5);
    m_store->SetString("vendor_id", "", "V");
    m_store->Save();
    m_store->DeleteAll();
    // The entries leave the preferences at once, without waiting for a save.
    EXPECT_FALSE(m_prefs->HasKey("BUCKET_DEVICE"));
    EXPECT_EQ(m_store->GetInt("level", "", -1), -1);
    // DeleteAll() also leaves the buckets due for writing, so the pause puts an entry back for
    // each one, including those that held no value before.
    m_store->DoOnApplicationPause(true);
    for (const auto& bucket : m_store->GetBuckets()) {
        SCOPED_TRACE(bucket->GetBucketKey());
        JsonValue wrapper = JsonSerializer::JsonDecode(m_prefs->GetString(bucket->GetBucketKey()));
        ASSERT_TRUE(wrapper.IsTable());
        // An empty optional would mean the wrapper could not be read; a table without values is a
        // valid result and what is expected here.
        auto table = BucketBase::BuildDecompressedData(*wrapper.GetTable());
        ASSERT_TRUE(table.has_value());
        EXPECT_TRUE(table->Empty());
    }
}

TEST_F(SaveStoreTest, CorruptEntriesKeepTheirDefaultsAndTheOthersStayIntact) {
    // Gives compressed text that can stand in a JSON string as it is, so a case can be sound on
    // the outside and wrong only in its content.
    auto gzipOf = [](const std::string& text) { return *Compression::CompressStringGZip(text); };
    // The cases fail at successive stages of a load: the text is not JSON, is not a table, has a
    // flag of the wrong kind, has data that is not Base64, is not gzip, unpacks to cut-off JSON,
    // or unpacks to a list. The last two have "data" missing or holding a number.
    const std::string cases[] = {
        "{{not json",
        "[1, 2]",
        R"({"version":"1", "compressed":"yes", "data":""})",
        R"({"version":"1", "compressed":true, "data":"***not base64***"})",
        R"({"version":"1", "compressed":true, "data":")" +
            TNCore::Utils::Base64::Encode(std::string_view("not gzip at all")) + "\"}",
        R"({"version":"1", "compressed":true, "data":")" + gzipOf("{\"level\":") + "\"}",
        R"({"version":"1", "compressed":true, "data":")" + gzipOf("[1]") + "\"}",
        R"({"version":"1", "compressed":true})",
        R"({"version":"1", "compressed":true, "data":7})",
    };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        // Saves good values in three buckets at the start of each round, so the damage replaces a
        // readable entry and the neighbours have something to lose.
        m_store->SetInt("level", "", 1);
        m_store->SetString("vendor_id", "", "KEEP");
        m_store->SetBool("MUSIC_ENABLED", "", true);
        m_store->Save();
        // Starts after the good save and just before the reopen, so the one warning counted below
        // comes from loading the damaged entry.
        TestSupport::LogCapture log;
        WriteRawEntry("BUCKET_TEST", bad);
        EXPECT_EQ(Bucket("level").GetLoadState(), LoadState::Unreadable);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "BUCKET_TEST"), 1);
        // Neither the 1 saved earlier nor part of the damaged text shows through; the bucket
        // behaves as if it had no values.
        EXPECT_EQ(m_store->GetInt("level", "", -1), -1);
        EXPECT_EQ(m_store->GetString("vendor_id", "", ""), "KEEP");
        EXPECT_TRUE(m_store->GetBool("MUSIC_ENABLED", "", false));

        // The damaged entry is left as it is until its bucket changes.
        m_store->SetString("vendor_id", "", "KEEP");
        m_store->Save();
        EXPECT_EQ(m_prefs->GetString("BUCKET_TEST"), bad);
        // A change to the unreadable bucket replaces its damaged entry with a new wrapper, and the
        // next load succeeds.
        m_store->SetInt("level", "", 2);
        m_store->Save();
        Restart();
        EXPECT_EQ(Bucket("level").GetLoadState(), LoadState::Loaded);
        EXPECT_EQ(m_store->GetInt("level", "", -1), 2);
    }
}

TEST_F(SaveStoreTest, AnEntryOfAnotherKindIsNotABucket) {
    m_store.reset();
    m_prefs.reset();
    {
        Engine::Preferences raw(m_dir / "prefs.sqlite");
        // An entry under the bucket's key that is not text is Unreadable, not Empty, since
        // something is stored there.
        raw.SetInt("BUCKET_TEST", 5);
        raw.Save();
    }
    Open();
    EXPECT_EQ(Bucket("level").GetLoadState(), LoadState::Unreadable);
    EXPECT_EQ(m_store->GetInt("level", "", -1), -1);
}

TEST_F(SaveStoreTest, NonFiniteFloatsAreStoredAsZeroSoTheBucketStaysReadable) {
    // JSON has no notation for NaN or infinity. Written as they are, they could make the whole
    // entry unparsable and take "level", which shares the bucket, down with them.
    m_store->SetFloat("ratio", "", std::nanf(""));
    m_store->SetFloat("ratio", "inf", std::numeric_limits<float>::infinity());
    // Within a list just the offending element turns into 0, so the length and the other positions
    // stay as they were.
    m_store->SetList<float>("ratings", "", {1.0f, -std::numeric_limits<float>::infinity()});
    m_store->SetInt("level", "", 8);
    m_store->Save();
    Restart();
    EXPECT_EQ(Bucket("level").GetLoadState(), LoadState::Loaded);
    // The default of 1 shows that a zero was really stored and the key was not simply dropped.
    EXPECT_EQ(m_store->GetFloat("ratio", "", 1), 0.0f);
    EXPECT_EQ(m_store->GetFloat("ratio", "inf", 1), 0.0f);
    EXPECT_EQ(m_store->GetList<float>("ratings", ""), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(m_store->GetInt("level", "", 0), 8);
}

TEST_F(SaveStoreTest, KeysNoBucketOwnsAreIgnoredWithAWarning) {
    TestSupport::LogCapture log;
    m_store->SetInt("nobody_owns_this", "", 5);
    m_store->DeleteKey("nobody_owns_this", "");
    // One warning from the write and one from the delete. The read comes after this count and is
    // not part of it.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "nobody_owns_this"), 2);
    EXPECT_EQ(m_store->GetInt("nobody_owns_this", "", 9), 9);
    // An ignored write must not leave a bucket marked, or the next save would rewrite it for
    // nothing.
    for (const auto& bucket : m_store->GetBuckets()) EXPECT_FALSE(bucket->NeedsSaveToDisk());
}

TEST_F(SaveStoreTest, ABucketRepeatingAStorageKeyIsDroppedAndAValueKeyHasOneOwner) {
    // Repeats the storage key of a framework bucket. Two buckets with one key would share a single
    // preferences entry and overwrite each other.
    m_delegate.buckets.push_back({"GDPR", {"extra_key"}});
    m_delegate.buckets.push_back({"BUCKET_SECOND", {"vendor_id", "second_key"}});
    TestSupport::LogCapture log;
    // The delegate is asked for buckets when a store is initialised, so the additions need a new
    // store; the log capture has to be in place before that.
    Restart();
    // The repeated bucket is dropped whole, so even a value key that no other bucket claims has no
    // owner.
    EXPECT_EQ(m_store->GetBucketForKey("extra_key"), nullptr);
    EXPECT_EQ(m_store->GetInt("extra_key", "", 4), 4);
    // Here the clash is over one value key. The framework's bucket came first and keeps it, while
    // the later bucket stays and still owns its other key.
    EXPECT_EQ(m_store->GetBucketForKey("vendor_id")->GetBucketKey(), "BUCKET_DEVICE");
    EXPECT_EQ(m_store->GetBucketForKey("second_key")->GetBucketKey(), "BUCKET_SECOND");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "vendor_id"), 1);
    int gdprBuckets = 0;
    for (const auto& bucket : m_store->GetBuckets())
        gdprBuckets += bucket->GetBucketKey() == "GDPR";
    EXPECT_EQ(gdprBuckets, 1);
}

TEST_F(SaveStoreTest, BucketsAreCreatedInTheirOrderWithTheGameBucketsLast) {
    std::vector<std::string> keys;
    for (const auto& bucket : m_store->GetBuckets()) keys.push_back(bucket->GetBucketKey());
    // The order decides who wins a clash over a key, so moving the game's buckets forward would
    // let them take keys from the framework.
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "BUCKET_DEVICE", "BUCKET_USE_STATS", "BUCKET_ADS", "GDPR",
                        "BUCKET_PRODUCTS", "BUCKET_SPECIAL_OFFER", "BUCKET_CROSS_PROMOTION",
                        "Audio", "BUCKET_RATING", "BUCKET_HAPTIC_MANAGER", "BUCKET_CLIENT_AB",
                        "BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE", "BUCKET_TEST"}));
}

TEST_F(SaveStoreTest, EveryFrameworkValueKeyResolvesToItsBucket) {
    // Storage key to the value keys it must own. Saved values sit inside their bucket's entry, so
    // moving a key to another bucket would leave players' existing values behind in the old one.
    const std::map<std::string, std::vector<std::string>> owners = {
        {"BUCKET_DEVICE", {"vendor_id"}},
        {"BUCKET_USE_STATS",
         {"stats_session_count", "stats_boot_count", "stats_install_time",
          "stats_session_count_this_version", "stats_boot_count_this_version",
          "stats_session_finished_time_stamp", "accumulative_session_time", "total_number_of_plays",
          "interstitials_watched", "current_install_version", "original_install_version"}},
        {"BUCKET_ADS", {"ads_watched", "free_no_ads_time"}},
        {"GDPR", {"agreed_", "time_agreed_"}},
        {"BUCKET_PRODUCTS", {"VIDEO_REWARD_KEY_"}},
        {"BUCKET_SPECIAL_OFFER",
         {"last_offer_time", "repeat_cooldown_boots_at_last_shown",
          "repeat_cooldown_sessions_at_last_shown", "repeat_cooldown_last_shown_time",
          "repeat_shown_count"}},
        {"BUCKET_CROSS_PROMOTION",
         {"interstitial_boot_counter", "interstitial_boot_first", "interstitial_shown_timestamp",
          "interstitial_shown_this_session", "banner_first", "banner_counter",
          "CrossPromotionLocHash", "CrossPromotionLocIndex", "CrossPromotionLocDay"}},
        {"Audio", {"MUSIC_ENABLED", "SFX_ENABLED"}},
        {"BUCKET_RATING", {"RATING_SHOWN"}},
        {"BUCKET_HAPTIC_MANAGER", {"haptic_enabled"}},
        {"BUCKET_CLIENT_AB", {"AB_TEST_GROUP"}},
        {"BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE", {"item_count", "item_json"}},
    };
    for (const auto& [storageKey, keys] : owners) {
        for (const std::string& key : keys) {
            SCOPED_TRACE(key);
            BucketBase* bucket = m_store->GetBucketForKey(key);
            ASSERT_NE(bucket, nullptr);
            EXPECT_EQ(bucket->GetBucketKey(), storageKey);
        }
    }
    // Keys of the buckets nothing creates belong to no bucket; entry names are case-sensitive.
    for (const char* key : {"bank_currency_ammount", "current_quest_index", "COLOR_BLIND_ON",
                            "questComplete", "music_enabled"}) {
        EXPECT_EQ(m_store->GetBucketForKey(key), nullptr) << key;
    }
}

TEST_F(SaveStoreTest, ServerCopyFillsOnlyMissingKeys) {
    m_store->SetInt("level", "", 3);
    // Three situations at once: "level" exists on both sides, "name" is missing locally, and
    // "ignored" is no value key of this bucket.
    TNCore::Utils::JsonTable server;
    server.Set("level", 10);
    server.Set("name", "from server");
    server.Set("ignored", 1);
    BucketBase& bucket = Bucket("level");
    // Clears the mark left by SetInt, so the mark checked below can come only from taking in the
    // server's values.
    m_store->Save();
    bucket.HandleServerData(server);
    EXPECT_TRUE(bucket.NeedsSaveToDisk());
    EXPECT_EQ(m_store->GetInt("level", "", 0), 3);
    EXPECT_EQ(m_store->GetString("name", "", ""), "from server");
    // This is the explicit way to let a higher server value win: 10 is greater than the local 3
    // and replaces it, where HandleServerData left the 3 alone.
    bucket.CompareKeysGreater(server, "level", "");
    EXPECT_EQ(m_store->GetInt("level", "", 0), 10);
}
