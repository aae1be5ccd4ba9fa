// Where the persistent and temporary folders are: XDG first, then the home folder, or the
// --data-dir override; each created on first use.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "FilesTestSupport.h"
#include "engine/io/Paths.h"

using Engine::Paths;
using EngineTests::TempFolder;

namespace {
// Sets an environment variable for the test's duration (none unsets it).
class ScopedEnv {
public:
    // The old value is copied into a std::string before the variable changes, since the pointer
    // from getenv may stop being valid after setenv or unsetenv. m_old stays empty when the
    // variable was not set, which lets the destructor tell "unset" from "set to an empty string".
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = getenv(name)) m_old = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    // Holds the pointer and not a copy, so the name must outlive the object; the callers here pass
    // string literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

class PathsFolders : public ::testing::Test {
protected:
    TempFolder m_home;
    TempFolder m_xdg;
    // Declared after m_home because its initialiser reads that folder's path. Destruction runs in
    // reverse, so HOME gets its old value back before the temporary folders go.
    ScopedEnv m_homeEnv{"HOME", m_home.Path().string()};
};
}  // namespace

TEST_F(PathsFolders, FollowXdgWhenAbsoluteAndTheHomeFolderOtherwise) {
    struct Case {
        const char* label;
        std::optional<std::string> xdgValue;
        bool usesXdg;
    };
    const Case cases[] = {
        {"absolute", m_xdg.Path().string(), true},
        {"unset", std::nullopt, false},
        {"empty", std::string(), false},
        {"relative", std::string("relative/folder"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both variables get the same value, so with an absolute one both paths are the same
        // vantro folder. They are restored at the end of each pass, before the next case sets its
        // own.
        ScopedEnv data("XDG_DATA_HOME", c.xdgValue);
        ScopedEnv cache("XDG_CACHE_HOME", c.xdgValue);
        const auto persistent = Paths::PersistentDataPath();
        const auto temporary = Paths::TemporaryCachePath();
        EXPECT_EQ(persistent, c.usesXdg ? m_xdg / "vantro" : m_home / ".local/share/vantro");
        EXPECT_EQ(temporary, c.usesXdg ? m_xdg / "vantro" : m_home / ".cache/vantro");
        EXPECT_TRUE(std::filesystem::is_directory(persistent));
        EXPECT_TRUE(std::filesystem::is_directory(temporary));
    }
}

TEST_F(PathsFolders, TheDataDirOverridePlacesBothFoldersUnderIt) {
    ScopedEnv data("XDG_DATA_HOME", m_xdg.Path().string());
    ScopedEnv cache("XDG_CACHE_HOME", m_xdg.Path().string());
    // The trailing slash must be gone from the result: std::filesystem::path compares "game data/"
    // and "game data" as different.
    Paths::SetDataDirOverride(m_home / "game data/");
    EXPECT_EQ(Paths::PersistentDataPath(), m_home / "game data");
    EXPECT_EQ(Paths::TemporaryCachePath(), m_home / "game data" / "cache");
    EXPECT_TRUE(std::filesystem::is_directory(m_home / "game data" / "cache"));

    // An empty path lifts the override, and the XDG value set above counts again.
    Paths::SetDataDirOverride({});
    EXPECT_EQ(Paths::PersistentDataPath(), m_xdg / "vantro");
}

TEST_F(PathsFolders, ARelativeDataDirIsFixedAgainstTheFolderAtTheTimeItIsSet) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(m_home.Path());
    Paths::SetDataDirOverride("relative");
    std::filesystem::current_path(m_xdg.Path());
    // Asked while the current folder is m_xdg, so a path resolved this late would come out as
    // m_xdg/relative.
    const auto persistent = Paths::PersistentDataPath();
    std::filesystem::current_path(previous);
    EXPECT_EQ(persistent, m_home / "relative");
}

TEST_F(PathsFolders, AFolderThatCannotBeCreatedIsReportedAndStillReturned) {
    EngineTests::LogCapture log;
    // A plain file at the path means that no folder can be made there or below it. The single
    // quotes keep the path one shell word.
    ASSERT_EQ(system(("touch '" + (m_home / "blocker").string() + "'").c_str()), 0);
    Paths::SetDataDirOverride(m_home / "blocker");
    EXPECT_EQ(Paths::PersistentDataPath(), m_home / "blocker");
    EXPECT_EQ(Paths::TemporaryCachePath(), m_home / "blocker" / "cache");
    // One error from each of the two calls above.
    EXPECT_EQ(log.Errors().size(), 2u);
}
