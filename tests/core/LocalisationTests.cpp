/*
 * Checks how language files are chosen, parsed and looked up, by feeding managers JSON from memory
 * in place of packaged resources. FakeFiles supplies a loader that maps a resource path to a text;
 * a LocalisationManager reads through it and picks a language, and TextManager adds single-string
 * and list lookups on top. Tests fill the map first, then select a language or call Initialise,
 * because lookups made earlier find nothing. The last test alone omits the fake loader and reads
 * the real packaged languages.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Localisation/LocalisationManager.h"
#include "core/Localisation/TextManager.h"
#include "core/Locator/LocalisationAccess.h"
#include "core/Revovavo.h"
#include "engine/io/Assets.h"

namespace {

using TNLocalisation::Localisation::LocalisationManager;
using TNLocalisation::Localisation::TextManager;

// The text argument is pasted in as raw JSON, without quoting or escaping, so it must already be a
// valid object. File("en", 1, "{\"A\": \"one\"}") gives {"locale": "en", "version": 1, "text":
// {"A": "one"}}.
std::string File(const std::string& locale, int version, const std::string& text) {
    return "{\"locale\": \"" + locale + "\", \"version\": " + std::to_string(version) +
           ", \"text\": " + text + "}";
}

/// Language files by id, served like packaged resources; counts every read.
struct FakeFiles {
    // Keyed by the id in the resource name, which may differ from the locale written inside the
    // text.
    std::map<std::string, std::string> byId;
    std::vector<std::string> reads;

    // The lambda captures this, so the FakeFiles must outlive every manager given its loader and
    // must not be moved meanwhile. Because it reads the live map, a file added after the manager
    // was built is found by the next read.
    LocalisationManager::TextLoader Loader() {
        return [this](const std::string& path) -> std::optional<std::string> {
            reads.push_back(path);
            const std::string prefix = "Configs/Localisation/Localisation_";
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. It also makes the substr below valid:
            // "Configs/Localisation/Localisation_pt_BR" becomes "pt_BR".
            if (path.rfind(prefix, 0) != 0) return std::nullopt;
            auto it = byId.find(path.substr(prefix.size()));
            if (it == byId.end()) return std::nullopt;
            return it->second;
        };
    }
};

// The files live in the fixture, so they outlast the managers that the tests create as locals.
class LocalisationTest : public CoreTest::CoreFixture {
protected:
    FakeFiles m_files;
};

// Tries the full id, then the part before the underscore, then English. With pt and en present,
// "pt_BR" ends at "pt", while "de_DE" misses both "de_DE" and "de" and ends at "en". An empty id,
// or "_pt" with nothing before its underscore, also ends at "en".
TEST_F(LocalisationTest, TheLanguageChainFallsBackToTheBaseLanguageThenEnglish) {
    struct Row {
        std::vector<std::string> filesPresent;
        std::string deviceLanguage;
        std::string chosen;
    };
    const std::vector<Row> rows = {
        {{"pt", "en"}, "pt_BR", "pt"}, {{"pt_BR", "pt", "en"}, "pt_BR", "pt_BR"},
        {{"pt", "en"}, "pt", "pt"},    {{"pt", "en"}, "de_DE", "en"},
        {{"pt", "en"}, "de", "en"},    {{"pt", "en"}, "", "en"},
        {{"pt", "en"}, "_pt", "en"},
    };
    for (const Row& row : rows) {
        // Files and manager are rebuilt for each row, so a language registered by an earlier row
        // cannot satisfy a later one.
        FakeFiles files;
        for (const std::string& id : row.filesPresent)
            files.byId[id] = File(id, 1, "{\"Hello\": \"hello " + id + "\"}");
        LocalisationManager manager(files.Loader());
        manager.SetLanguage(row.deviceLanguage);
        EXPECT_EQ(manager.CurrentLanguageID(), row.chosen) << row.deviceLanguage;
        // Each text carries the id of its file, so this proves which file supplied the words and
        // not merely which id is reported.
        EXPECT_EQ(manager.GetString("Hello"), "hello " + row.chosen) << row.deviceLanguage;
    }
}

// A language is registered under the locale inside the file, not under the id used to request it.
// French is made current first, so the switch to the mismatched file is visible in the looked-up
// string.
TEST_F(LocalisationTest, AFileWhoseLocaleDiffersFromItsNameStillBecomesTheCurrentLanguage) {
    m_files.byId["en_GB"] = File("en", 1, "{\"Colour\": \"colour\"}");
    m_files.byId["fr"] = File("fr", 1, "{\"Colour\": \"couleur\"}");
    LocalisationManager manager(m_files.Loader());
    manager.SetLanguage("fr");
    ASSERT_EQ(manager.GetString("Colour"), "couleur");

    manager.SetLanguage("en_GB");
    // The request was for "en_GB" but the file says "en", so only "en" exists afterwards and it is
    // what becomes current.
    EXPECT_TRUE(manager.DoLanguageExist("en"));
    EXPECT_FALSE(manager.DoLanguageExist("en_GB"));
    EXPECT_EQ(manager.CurrentLanguageID(), "en");
    EXPECT_EQ(manager.GetString("Colour"), "colour");
}

// Registration is keyed by locale and guarded by version: a file is accepted if its locale is new
// or its version is higher than the registered one. The return value of ReadLanguageFile tells
// whether it was accepted.
TEST_F(LocalisationTest, ReadingTheSameFileTwiceRegistersItOnceAndANewerVersionReplacesIt) {
    m_files.byId["en"] = File("en", 1, "{\"A\": \"one\"}");
    LocalisationManager manager(m_files.Loader());
    EXPECT_TRUE(manager.ReadLanguageFile("en"));
    EXPECT_FALSE(manager.ReadLanguageFile("en"));
    manager.SetLanguage("en");
    EXPECT_EQ(manager.GetCurrentVersion(), 1);

    // A different file id with the same locale "en", so version 2 competes with the registered
    // version 1 and wins.
    m_files.byId["en_US"] = File("en", 2, "{\"A\": \"two\"}");
    EXPECT_TRUE(manager.ReadLanguageFile("en_US"));
    // The replaced language was current: lookups move to its newer version.
    EXPECT_EQ(manager.GetString("A"), "two");
    EXPECT_EQ(manager.GetCurrentVersion(), 2);

    // An equal version is refused: 2 against 2 keeps the text "two".
    m_files.byId["en_AU"] = File("en", 2, "{\"A\": \"three\"}");
    EXPECT_FALSE(manager.ReadLanguageFile("en_AU"));
    EXPECT_EQ(manager.GetString("A"), "two");
}

// A dotted key is split into groups and a final entry, and the result must be a string. "menu"
// stops at a group, "title.x" tries to go through a string, and "menu." has an empty last part, so
// all three are not found. The entry literally named "a.b" cannot be reached either, since the key
// is read as entry b of group a.
TEST_F(LocalisationTest, DottedKeysFollowGroupsAndEverythingElseIsNotFound) {
    m_files.byId["en"] = File("en", 1,
                              "{\"menu\": {\"play\": \"Play\", \"deep\": {\"x\": \"X\"}},"
                              " \"title\": \"Title\", \"a.b\": \"dotted name\"}");
    TextManager text(m_files.Loader());
    text.Initialise();
    struct Row {
        std::string key;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"menu.play", "Play"},
        {"menu.deep.x", "X"},
        {"title", "Title"},
        {"menu", "-KEY NOT FOUND-"},
        {"menu.play.x", "-KEY NOT FOUND-"},
        {"title.x", "-KEY NOT FOUND-"},
        {"menu.missing", "-KEY NOT FOUND-"},
        {"missing", "-KEY NOT FOUND-"},
        {"a.b", "-KEY NOT FOUND-"},
        {"", "-KEY NOT FOUND-"},
        {"menu.", "-KEY NOT FOUND-"},
    };
    for (const Row& row : rows) EXPECT_EQ(text.Get(row.key), row.expected) << row.key;
    // Contains compares the whole key with the top-level names and does not split it. That is why
    // "a.b" is present here though Get misses it, and "menu.play" is absent though Get finds it.
    EXPECT_TRUE(text.Contains("menu"));
    EXPECT_TRUE(text.Contains("a.b"));
    EXPECT_FALSE(text.Contains("menu.play"));
}

// A list nested in a group is stored under its full path, so "shop.tips" has one entry and plain
// "tips" has none. Indexes run from 0 to Count - 1; outside that range, or for an unknown list,
// the not-found text comes back.
TEST_F(LocalisationTest, ListsAreKeptByTheirDottedPath) {
    m_files.byId["en"] =
        File("en", 1, "{\"names\": [\"Ann\", \"Bo\"], \"shop\": {\"tips\": [\"t1\"]}}");
    TextManager text(m_files.Loader());
    text.Initialise();
    EXPECT_EQ(text.Count("names"), 2);
    EXPECT_EQ(text.Count("shop.tips"), 1);
    EXPECT_EQ(text.Count("tips"), 0);
    EXPECT_EQ(text.Get("names", 1), "Bo");
    EXPECT_EQ(text.Get("shop.tips", 0), "t1");
    EXPECT_EQ(text.Get("names", 2), "-KEY NOT FOUND-");
    EXPECT_EQ(text.Get("names", -1), "-KEY NOT FOUND-");
    EXPECT_EQ(text.Get("missing", 0), "-KEY NOT FOUND-");
    EXPECT_EQ(text.GetAll("names"), (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_TRUE(text.GetAll("missing").empty());
    // The pick is random, so each draw is checked only for membership of the list, not for a
    // particular value or spread.
    for (int i = 0; i < 20; ++i) {
        const std::string pick = text.GetRandom("names");
        EXPECT_TRUE(pick == "Ann" || pick == "Bo") << pick;
    }
    EXPECT_EQ(text.GetRandom("missing"), "-KEY NOT FOUND-");
    EXPECT_EQ(text.Manager()->GetArrayRandomEntry("missing"), "-KEY NOT FOUND-");
}

// A bad locale, version or overall shape prevents registration, whereas a fault inside the text
// object still registers the language with the entries read before it. So {"A": "a", "B": 3} keeps
// A. A version written as 1.0 is refused because it is not an integer.
TEST_F(LocalisationTest, MalformedFilesAreLoggedAndKeepWhatWasReadBeforeTheFault) {
    struct Row {
        std::string file;
        bool registered;
    };
    const std::vector<Row> rows = {
        {"{\"locale\": \"en\", \"version\": 1.0, \"text\": {\"A\": \"a\"}}", false},
        {"{\"locale\": \"en\", \"version\": 1, \"text\": {\"A\": \"a\", \"B\": 3}}", true},
        {"{\"locale\": \"en\", \"version\": 1, \"text\": {\"A\": \"a\", \"L\": [\"x\", 1]}}", true},
        {"{\"locale\": \"en\", \"version\": 1, \"text\": {\"A\": \"a\", \"N\": null}}", true},
        {"{\"locale\": 5, \"version\": 1, \"text\": {}}", false},
        {"{\"version\": 1, \"text\": {}}", false},
        {"{\"locale\": \"en\", \"version\": 1}", false},
        {"not json at all {", false},
        {"[1, 2]", false},
    };
    for (const Row& row : rows) {
        // Empties the log so that Warnings()[0] below belongs to this row.
        m_log.clear();
        FakeFiles files;
        files.byId["en"] = row.file;
        LocalisationManager manager(files.Loader());
        EXPECT_EQ(manager.ReadLanguageFile("en"), row.registered) << row.file;
        // Asserted rather than expected, because the next check indexes the first warning.
        ASSERT_FALSE(Warnings().empty()) << row.file;
        EXPECT_EQ(Warnings()[0].rfind("The text file is not in JSON format, ", 0), 0u)
            << Warnings()[0];
        if (row.registered) {
            manager.SetLanguage("en");
            EXPECT_EQ(manager.GetString("A"), "a") << row.file;
        }
    }
}

// Lookups must be harmless both before Initialise and after it has found no file. The current id
// still reports "en", the end of the fallback chain, although no text stands behind it.
TEST_F(LocalisationTest, WithoutAnyLanguageEveryLookupIsNotFound) {
    TextManager text(m_files.Loader());
    EXPECT_EQ(text.Get("A"), "-KEY NOT FOUND-");
    text.Initialise();
    EXPECT_EQ(text.Manager()->CurrentLanguageID(), "en");
    EXPECT_EQ(text.Get("A"), "-KEY NOT FOUND-");
    EXPECT_EQ(text.Count("A"), 0);
}

TEST_F(LocalisationTest, TheDebugSwitchReplacesEveryAnswer) {
    m_files.byId["en"] = File("en", 1, "{\"A\": \"a\"}");
    TextManager text(m_files.Loader());
    text.Initialise();
    // The switch is static and shared by all text managers, so it must be turned off again before
    // the test ends. The checks in between are EXPECTs, which carry on after a failure and so
    // always reach the reset.
    TextManager::DEBUG_TEST_MISSING_STRINGS = true;
    EXPECT_EQ(text.Get("A"), "_0_");
    EXPECT_EQ(text.Get("A", 0), "_0_");
    TextManager::DEBUG_TEST_MISSING_STRINGS = false;
    EXPECT_EQ(text.Get("A"), "a");
}

TEST_F(LocalisationTest, TheAccessObjectAnswersThroughTheTextManager) {
    m_files.byId["en"] = File("en", 1, "{\"Generic\": {\"Ok\": \"OK\"}}");
    TextManager text(m_files.Loader());
    text.Initialise();
    // The locator is handed the address of a local, so text must stay alive for as long as the
    // access object is used.
    TNCore::Revovavo::Instance().InitialiseLocalisationRevovavo(&text);
    auto* access = TNCore::Revovavo::Instance().Localisation();
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->GetLocalisedString("Generic.Ok"), "OK");
    EXPECT_EQ(access->GetLocalisedString("Generic.No"), "-KEY NOT FOUND-");
}

TEST_F(LocalisationTest, ThePackagedLanguagesHoldEveryKeyTheGameUses) {
    const std::vector<std::string> keys = {
        "Generic.DoubleButton",   "PopupNoConnection.NoAdToShow", "notification_title_1",
        "notification_message_1", "notification_title_2",         "notification_message_2",
    };
    for (const std::string id : {"en", "pt"}) {
        // Without a loader argument the manager reads the packaged files.
        LocalisationManager manager;
        manager.SetLanguage(id);
        // A missing Portuguese file would fall back to English and the key checks would pass on
        // the wrong texts, so the id is asserted first.
        ASSERT_EQ(manager.CurrentLanguageID(), id);
        for (const std::string& key : keys)
            EXPECT_NE(manager.GetString(key), "-KEY NOT FOUND-") << id << " " << key;
    }
    EXPECT_TRUE(Warnings().empty());
}

}  // namespace
