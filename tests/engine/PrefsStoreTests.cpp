// The preferences store: values survive a restart only through Save, Save is all-or-nothing,
// kinds are strict, and a damaged file never stops the game nor is lost.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "FilesTestSupport.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"

using Engine::Files;
using Engine::Preferences;
using EngineTests::LogCapture;
using EngineTests::TempFolder;

namespace {

// Runs one statement on the file through a connection of its own, as another program would.
void RawExec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before sqlite3_free releases the buffer. On success the pointer is null, which
    // sqlite3_free accepts.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    // Asserted after the close, so a refused statement does not leave a connection open on the
    // file. A failure here returns from this helper alone; the calling test runs on unless it
    // checks for fatal failures.
    ASSERT_EQ(code, SQLITE_OK) << message;
}

// Gives the first column of the first row as text, so an integer 1 comes back as "1". A failed
// open, a bad statement, no row and a NULL all give "", so callers should expect a non-empty
// answer.
std::string RawQueryText(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string answer;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            auto text = sqlite3_column_text(statement, 0);
            // The text belongs to the statement and must be copied before sqlite3_finalize.
            answer = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(statement);
    }
    // Needed after a failed open too, since sqlite3_open normally hands out a handle even then.
    sqlite3_close(db);
    return answer;
}

class PrefsStore : public ::testing::Test {
protected:
    TempFolder m_folder;
    // Built from m_folder, so it must stay declared after it.
    std::filesystem::path m_file = m_folder / Preferences::FILE_NAME;
};

using StoredValue = std::variant<std::string, std::int32_t, float>;
// The type held by the variant decides the kind to store: 0.f makes a float entry and
// std::int32_t{0} an int entry.
struct Entry {
    std::string key;
    StoredValue value;
};

// get_if gives null for a type the variant does not hold, so exactly one of the three setters
// runs.
void Store(Preferences& store, const Entry& entry) {
    if (auto* text = std::get_if<std::string>(&entry.value)) store.SetString(entry.key, *text);
    if (auto* number = std::get_if<std::int32_t>(&entry.value)) store.SetInt(entry.key, *number);
    if (auto* number = std::get_if<float>(&entry.value)) store.SetFloat(entry.key, *number);
}

// Checks kind as well as value: a getter of the wrong kind returns its default, and the defaults
// used here ("absent", 12345) appear nowhere in the table of values. Its ASSERT ends this helper,
// not the test.
void ExpectHolds(const Preferences& store, const Entry& entry) {
    SCOPED_TRACE("key '" + entry.key + "'");
    ASSERT_TRUE(store.HasKey(entry.key));
    if (auto* text = std::get_if<std::string>(&entry.value)) {
        EXPECT_EQ(store.GetString(entry.key, "absent"), *text);
    } else if (auto* number = std::get_if<std::int32_t>(&entry.value)) {
        EXPECT_EQ(store.GetInt(entry.key, 12345), *number);
    } else {
        float expected = std::get<float>(entry.value);
        float actual = store.GetFloat(entry.key, 12345.f);
        // A NaN compares unequal even to itself, so equality cannot be used for it.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual));
        } else {
            EXPECT_EQ(actual, expected);
            // 0.f == -0.f holds, so without the sign check a store that lost the minus would pass.
            EXPECT_EQ(std::signbit(actual), std::signbit(expected));
        }
    }
}

const std::vector<Entry>& EveryKindOfValue() {
    // Strings with a nul inside are built with an explicit length; from the bare literal, "a\0b"
    // would end after the "a". The "unicode" literal is split in two because the following "e"
    // would otherwise be read as part of the hex escape.
    static const std::vector<Entry> entries = {
        {"empty string", std::string()},
        {"plain", std::string("hello")},
        {"unicode", std::string("Gr\xC3\xBC\xC3\x9F"
                                "e \xE2\x9C\x93")},
        {"embedded nul", std::string("a\0b", 3)},
        {"not utf-8", std::string("\xFF\xFE\x80", 3)},
        {"long", std::string(100000, 'x')},
        {"", std::string("the empty key")},
        {std::string("key\0nul", 7), std::string("a key with a nul")},
        {"zero", std::int32_t{0}},
        {"minus one", std::int32_t{-1}},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"float zero", 0.f},
        {"negative zero", -0.f},
        {"fraction", 1.1f},
        {"float max", std::numeric_limits<float>::max()},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
    };
    return entries;
}

}  // namespace

TEST_F(PrefsStore, EveryKindOfValueSurvivesCloseAndReopen) {
    LogCapture log;
    {
        Preferences store(m_file);
        for (const auto& entry : EveryKindOfValue()) Store(store, entry);
        // Read back before the save as well, so a fault in memory shows up here and not as a fault
        // of the file.
        for (const auto& entry : EveryKindOfValue()) ExpectHolds(store, entry);
        ASSERT_TRUE(store.Save());
    }
    Preferences reopened(m_file);
    for (const auto& entry : EveryKindOfValue()) ExpectHolds(reopened, entry);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(PrefsStore, TheFileIsAnSqliteDatabaseInWalMode) {
    Preferences store(m_file);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    // WAL mode is recorded in the database file, so a separate connection sees it. A mode set for
    // the store's own connection alone would not show here.
    EXPECT_EQ(RawQueryText(m_file, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(RawQueryText(m_file, "SELECT value FROM prefs WHERE key = 'a'"), "1");
}

// A kill while the store creates its file must not leave an empty file under the real name (it
// would be taken for lost content): the new file is whole from the moment it appears, and what a
// killed creation left under the temporary name is cleared away.
TEST_F(PrefsStore, ANewStoreIsWholeOnDiskAtOnceAndALeftoverHalfCreationIsIgnored) {
    std::filesystem::path leftover = m_file;
    // += appends to the file name itself, whereas / would make ".new" an entry below it.
    leftover += ".new";
    ASSERT_TRUE(Files::WriteAllText(leftover, "half a database"));
    LogCapture log;
    {
        Preferences store(m_file);
        ASSERT_TRUE(Files::Exists(m_file));
        EXPECT_GT(Files::FileSize(m_file).value_or(0), 0u);
        EXPECT_FALSE(Files::Exists(leftover));
        // "0" proves that the table is already there before any Save; a missing table would make
        // the query fail and give "".
        EXPECT_EQ(RawQueryText(m_file, "SELECT count(*) FROM prefs"), "0");
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save());
    }
    Preferences reopened(m_file);
    EXPECT_EQ(reopened.GetInt("a"), 1);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(PrefsStore, ChangesReachTheDiskOnlyAtSave) {
    {
        Preferences store(m_file);
        store.SetInt("saved", 1);
        store.SetString("kept", "yes");
        ASSERT_TRUE(store.Save());
        // A successful save clears the pending state, so the check after the next three changes
        // sees those changes and nothing older.
        EXPECT_FALSE(store.HasPendingChanges());

        store.SetInt("saved", 2);
        store.SetInt("unsaved", 3);
        store.DeleteKey("kept");
        EXPECT_TRUE(store.HasPendingChanges());
        // Memory reflects the changes at once.
        EXPECT_EQ(store.GetInt("saved"), 2);
        EXPECT_FALSE(store.HasKey("kept"));
    }
    // The first store was destroyed with its changes unsaved, so the file still holds what the one
    // Save wrote: 1, not 2.
    Preferences reopened(m_file);
    EXPECT_EQ(reopened.GetInt("saved"), 1);
    EXPECT_EQ(reopened.GetString("kept"), "yes");
    EXPECT_FALSE(reopened.HasKey("unsaved"));
}

TEST_F(PrefsStore, AFailedSaveWritesNothingAndKeepsTheChangesForTheNextSave) {
    {
        Preferences store(m_file);
        store.SetInt("old", 1);
        ASSERT_TRUE(store.Save());
    }
    // Another program makes one insert of the next save fail half-way through the batch.
    RawExec(m_file,
            "CREATE TRIGGER poison BEFORE INSERT ON prefs WHEN NEW.key = 'm poison' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Preferences store(m_file);
    for (int i = 0; i < 50; ++i) store.SetInt("a" + std::to_string(i), i);  // before the poison
    // The trigger refuses this one key. The names sort around it, with "a0" to "a49" before and "z
    // after" behind, so a batch written in key order already has 50 inserts done when it fails.
    store.SetInt("m poison", 0);
    store.SetInt("z after", 0);
    store.DeleteKey("old");
    {
        LogCapture log;
        // RAISE(ABORT) undoes the failing statement but leaves the transaction and its earlier
        // inserts in place. Save itself has to roll back, or a later commit would write half a
        // batch.
        EXPECT_FALSE(store.Save());
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(m_file.string()), std::string::npos);
    }
    EXPECT_TRUE(store.HasPendingChanges());
    {
        // A second store reads the file as it is on disk, past the first one's memory: the old
        // value is there and none of the "a" keys checked is.
        Preferences other(m_file);
        EXPECT_EQ(other.GetInt("old", -1), 1);
        EXPECT_FALSE(other.HasKey("a0"));
        EXPECT_FALSE(other.HasKey("a49"));
    }
    RawExec(m_file, "DROP TRIGGER poison");
    // Nothing is set again before this save. The values and the deletion of "old" come from the
    // changes that the failed save kept.
    ASSERT_TRUE(store.Save());
    Preferences reopened(m_file);
    EXPECT_EQ(reopened.GetInt("a49", -1), 49);
    EXPECT_TRUE(reopened.HasKey("m poison"));
    EXPECT_FALSE(reopened.HasKey("old"));
}

TEST_F(PrefsStore, AGetOfAnotherKindGivesTheDefault) {
    {
        Preferences store(m_file);
        // Text made of digits on purpose: GetInt must give its default and not turn "12" into a
        // number.
        store.SetString("text", "12");
        store.SetInt("int", 3);
        store.SetFloat("float", 3.f);
        ASSERT_TRUE(store.Save());
    }
    // After a reopen too: the kind is kept on disk, so an int 3 never reads as a float 3.
    Preferences store(m_file);
    struct Case {
        const char* key;
        bool asString, asInt, asFloat;
    };
    for (const Case& c :
         {Case{"text", true, false, false}, Case{"int", false, true, false},
          Case{"float", false, false, true}, Case{"missing", false, false, false}}) {
        SCOPED_TRACE(c.key);
        // The stored values differ from the defaults passed, so "not the default" means the value
        // was found. For "int", GetInt gives 3, which is not -7, while GetFloat gives -7.5 and
        // counts as not found.
        EXPECT_EQ(store.GetString(c.key, "default") != "default", c.asString);
        EXPECT_EQ(store.GetInt(c.key, -7) != -7, c.asInt);
        EXPECT_EQ(store.GetFloat(c.key, -7.5f) != -7.5f, c.asFloat);
    }
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.f);
    EXPECT_EQ(store.GetString("missing"), "");

    // A Set of another kind replaces the kind.
    store.SetString("int", "now text");
    EXPECT_EQ(store.GetInt("int", -7), -7);
    EXPECT_EQ(store.GetString("int"), "now text");
}

TEST_F(PrefsStore, DeleteKeyAndDeleteAllTakeEffectAtOnceAndReachTheDiskAtSave) {
    {
        Preferences store(m_file);
        for (const char* key : {"a", "b", "c"}) store.SetInt(key, 1);
        ASSERT_TRUE(store.Save());
        store.DeleteKey("a");
        // Deleting an absent key is allowed and must not make the following save fail.
        store.DeleteKey("never there");
        ASSERT_TRUE(store.Save());
    }
    {
        Preferences store(m_file);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        store.SetInt("after", 2);
        // Closed without saving: the deletion does not happen.
    }
    {
        Preferences store(m_file);
        EXPECT_TRUE(store.HasKey("b"));
        EXPECT_FALSE(store.HasKey("after"));
        store.DeleteAll();
        // Set after DeleteAll, so it must outlive it. The save has to remove the old rows without
        // losing this one.
        store.SetInt("after", 2);
        ASSERT_TRUE(store.Save());
    }
    Preferences store(m_file);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("after"), 2);
}

TEST_F(PrefsStore, EntriesOfAnUnknownFormAreSkippedAndTheRestLoads) {
    {
        Preferences store(m_file);
        store.SetInt("good", 5);
        ASSERT_TRUE(store.Save());
    }
    // Each row breaks a different rule: a kind the store does not know, an int entry holding text,
    // and an int entry beyond the 32-bit maximum of 2147483647. sqlite3_exec runs the three
    // statements in turn.
    RawExec(m_file,
            "INSERT INTO prefs VALUES('bad kind', 9, 1);"
            "INSERT INTO prefs VALUES('int as text', 1, 'x');"
            "INSERT INTO prefs VALUES('too big', 1, 9999999999)");
    LogCapture log;
    Preferences store(m_file);
    EXPECT_EQ(store.GetInt("good"), 5);
    EXPECT_FALSE(store.HasKey("bad kind"));
    EXPECT_FALSE(store.HasKey("int as text"));
    EXPECT_FALSE(store.HasKey("too big"));
    // One warning sums up the skipped rows by their number; it is not repeated for each row.
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("3 entries"), std::string::npos);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PrefsStore, SqlitesOwnStatisticsTablesDoNotMakeTheFileAnotherProgramsDatabase) {
    {
        Preferences store(m_file);
        store.SetInt("good", 5);
        ASSERT_TRUE(store.Save());
    }
    // A database tool run over the file leaves SQLite's statistics tables beside ours.
    RawExec(m_file, "ANALYZE");
    // Makes sure that ANALYZE really left its table. Without it the rest would pass on an ordinary
    // file and prove nothing.
    ASSERT_EQ(RawQueryText(m_file, "SELECT name FROM sqlite_master WHERE name = 'sqlite_stat1'"),
              "sqlite_stat1");
    {
        LogCapture log;
        Preferences store(m_file);
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_EQ(store.GetInt("good"), 5);
        store.SetInt("next", 6);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_FALSE(Files::Exists(m_folder / "prefs.sqlite.corrupt"));
    Preferences reopened(m_file);
    EXPECT_EQ(reopened.GetInt("good"), 5);
    EXPECT_EQ(reopened.GetInt("next"), 6);
}

// ---- damaged files ----

namespace {
// The name also becomes part of the test's name, so two cases must still differ once spaces and
// punctuation are removed.
struct DamagedFile {
    const char* name;
    // Turns a good store file into a damaged one.
    void (*damage)(const std::filesystem::path& file);
};

// 400 values of 200 characters make 80,000 bytes of text, so cutting or overwriting the file hits
// real content. The store is destroyed on return, before the callers read the file.
void FillWithManyValues(const std::filesystem::path& file) {
    Preferences store(file);
    for (int i = 0; i < 400; ++i)
        store.SetString("key " + std::to_string(i), std::string(200, 'v'));
    ASSERT_TRUE(store.Save());
}

const DamagedFile DAMAGED_FILES[] = {
    {"plain text instead of a database",
     [](const std::filesystem::path& file) {
         ASSERT_TRUE(Files::WriteAllText(file, "this is not a database, just some text\n"));
     }},
    {"a database header followed by garbage",
     [](const std::filesystem::path& file) {
         // The length of 16 keeps the nul that ends the header; without it the constructor would
         // stop at 15 characters.
         std::string bytes("SQLite format 3\0", 16);
         // The bytes come from a formula (7, 138, 13, ...), so the garbage is the same in each run
         // and a failure can be repeated.
         for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) & 0xff));
         ASSERT_TRUE(Files::WriteAllText(file, bytes));
     }},
    {"a database cut in half",
     [](const std::filesystem::path& file) {
         FillWithManyValues(file);
         auto bytes = Files::ReadAllBytes(file);
         ASSERT_TRUE(bytes);
         bytes->resize(bytes->size() / 2);
         ASSERT_TRUE(Files::WriteAllBytes(file, *bytes));
     }},
    {"a database with pages overwritten",
     [](const std::filesystem::path& file) {
         FillWithManyValues(file);
         auto bytes = Files::ReadAllBytes(file);
         ASSERT_TRUE(bytes);
         // Starts at 4096 so the beginning of the file, header included, stays intact: the file
         // still looks like a database and the damage lies further in.
         for (size_t i = 4096; i < bytes->size(); i += 3) (*bytes)[i] = 0xA5;
         ASSERT_TRUE(Files::WriteAllBytes(file, *bytes));
     }},
    {"a prefs table of another layout",
     [](const std::filesystem::path& file) {
         // A sound SQLite file whose "prefs" table has other columns. RawExec creates the file, as
         // sqlite3_open does for a path that does not exist.
         RawExec(file, "CREATE TABLE prefs(id INTEGER PRIMARY KEY, blob BLOB)");
     }},
    {"an empty file",
     [](const std::filesystem::path& file) { ASSERT_TRUE(Files::WriteAllText(file, "")); }},
    {"a database of another program",
     [](const std::filesystem::path& file) {
         // Also a sound database, but without a "prefs" table. It must be kept aside like the
         // broken ones, not filled with our entries.
         RawExec(file, "CREATE TABLE scores(name TEXT, points INTEGER)");
     }},
};

class PrefsDamagedFile : public ::testing::TestWithParam<DamagedFile> {
protected:
    TempFolder m_folder;
    std::filesystem::path m_file = m_folder / Preferences::FILE_NAME;
};
}  // namespace

TEST_P(PrefsDamagedFile, IsReportedStartsEmptyAndIsMovedAsideOnlyAtTheNextSave) {
    // An ASSERT inside a damage function only returns from that function. This wrapper stops the
    // test, which would otherwise go on with a file that was not prepared.
    ASSERT_NO_FATAL_FAILURE(GetParam().damage(m_file));
    const auto badBytes = Files::ReadAllBytes(m_file);
    ASSERT_TRUE(badBytes);
    const std::filesystem::path aside = m_folder / "prefs.sqlite.corrupt";
    {
        LogCapture log;
        Preferences store(m_file);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(m_file.string()), std::string::npos);
        EXPECT_NE(log.Errors()[0].find("unreadable"), std::string::npos);
        // "key 1" is among the values of FillWithManyValues, so this shows that nothing readable
        // is rescued from the cut or overwritten files.
        EXPECT_FALSE(store.HasKey("key 1"));
        EXPECT_EQ(store.GetInt("anything", 4), 4);

        store.SetInt("fresh", 1);
        // Neither opening the store nor a pending change may touch the file. The comparison covers
        // the whole content, and badBytes was checked above to hold some.
        EXPECT_EQ(Files::ReadAllBytes(m_file), badBytes);
    }
    // Closing without a save leaves the bad file exactly as it was, with nothing beside it.
    EXPECT_EQ(Files::ReadAllBytes(m_file), badBytes);
    EXPECT_FALSE(Files::Exists(aside));
    {
        LogCapture log;
        Preferences store(m_file);
        store.SetInt("fresh", 1);
        EXPECT_TRUE(store.Save());
        // The save succeeds and the bad file survives byte for byte under the other name, so its
        // content can still be examined or recovered.
        EXPECT_EQ(Files::ReadAllBytes(aside), badBytes);
    }
    LogCapture log;
    Preferences reopened(m_file);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsDamagedFile, ::testing::ValuesIn(DAMAGED_FILES),
                         [](const auto& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 // GoogleTest does not accept spaces in test names, so "an empty
                                 // file" becomes "anemptyfile". The cast is needed because isalnum
                                 // is undefined for negative char values.
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

TEST_F(PrefsStore, AFileThatCannotBeOpenedIsReportedAndSaveFailsWithoutTouchingIt) {
    // A regular file where the store's folder should be: nothing can be created under it.
    ASSERT_TRUE(Files::WriteAllText(m_folder / "blocked", "a file, not a folder"));
    const std::filesystem::path file = m_folder / "blocked" / Preferences::FILE_NAME;
    LogCapture log;
    Preferences store(file);
    // The error comes from opening. The store still works in memory afterwards, and the failed
    // save keeps the change pending.
    EXPECT_FALSE(log.Errors().empty());
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(Files::ReadAllText(m_folder / "blocked"), "a file, not a folder");
}

TEST_F(PrefsStore, AFolderInTheFilesPlaceIsReportedOnceNotAtEverySave) {
    ASSERT_TRUE(Files::CreateDirectories(m_file));
    LogCapture log;
    Preferences store(m_file);
    EXPECT_TRUE(store.IsDiskUnavailable());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(m_file.string()), std::string::npos);
    store.SetInt("a", 1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(store.Save());
    // Still the one error from opening: three failed saves report themselves through their return
    // value and add nothing to the log.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_TRUE(std::filesystem::is_directory(m_file));
}

TEST_F(PrefsStore, AStoreThatCouldNotOpenMergesTheFileAtTheSaveThatReachesIt) {
    {
        Preferences store(m_file);
        store.SetInt("on disk", 1);
        store.SetInt("replaced", 1);
        ASSERT_TRUE(store.Save());
    }
    // Another process holds the write lock while the store opens and while it first saves.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(m_file.c_str(), &holder), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone would still let others read. The exclusive locking mode
    // shuts readers out too, so the store cannot load the file when it opens.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    LogCapture log;
    Preferences store(m_file);
    store.SetInt("replaced", 2);
    store.SetInt("new", 3);
    EXPECT_FALSE(store.Save());
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    // COMMIT is not enough, since a connection in exclusive locking mode keeps its file locks
    // until it closes.
    sqlite3_close(holder);

    store.RetryNowForTesting();
    // This save joins both sides: "on disk", which the store had not been able to read, is loaded
    // as 1, while "replaced" keeps the newer 2 from memory over the 1 in the file.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.GetInt("on disk"), 1);
    EXPECT_EQ(store.GetInt("replaced"), 2);
    // A locked file must not be taken for a damaged one and moved aside.
    EXPECT_FALSE(Files::Exists(m_folder / "prefs.sqlite.corrupt"));
    Preferences reopened(m_file);
    EXPECT_EQ(reopened.GetInt("on disk"), 1);
    EXPECT_EQ(reopened.GetInt("replaced"), 2);
    EXPECT_EQ(reopened.GetInt("new"), 3);
}

// ---- the process-wide store ----

class PrefsDefaultStore : public ::testing::Test {
protected:
    TempFolder m_folder;
};

TEST_F(PrefsDefaultStore, OpensInThePersistentDataFolder) {
    // The override has to be set before Default() is called, because the reset is given no folder
    // and the store then finds its place through Paths.
    Engine::Paths::SetDataDirOverride(m_folder.Path());
    Preferences::ResetDefaultForTesting();
    EXPECT_EQ(Preferences::Default().File(), m_folder / Preferences::FILE_NAME);
}

TEST_F(PrefsDefaultStore, ResetReopensFromDiskAndDropsUnsavedChanges) {
    Preferences::ResetDefaultForTesting(m_folder.Path());
    Preferences::Default().SetInt("saved", 1);
    ASSERT_TRUE(Preferences::Default().Save());
    Preferences::Default().SetInt("unsaved", 2);

    // Stands in for a restart of the process: the next Default() reads the file again, and the
    // unsaved 2 is gone with the old store.
    Preferences::ResetDefaultForTesting(m_folder.Path());
    EXPECT_EQ(Preferences::Default().GetInt("saved"), 1);
    EXPECT_FALSE(Preferences::Default().HasKey("unsaved"));
    EXPECT_EQ(Preferences::Default().File(), m_folder / Preferences::FILE_NAME);
}
