// Links leave the game only with an allowed scheme, and only as one element of an argument
// vector (no shell ever sees them).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PlatformTestSupport.h"
#include "platform/LinkPolicy.h"
#include "platform/desktop/DesktopLinkOpener.h"

using Platform::DesktopLinkOpener;
using Platform::LinkPolicy;

namespace {

// Runs one table of links through both the policy and the desktop opener, so the two cannot drift
// apart. The opener under test gets a launch callback that stores the argument vector and returns
// a scripted result, so no browser starts. Only the last test starts a real process, through the
// static Spawn, to show that an argument survives whole.
struct LinkCase {
    const char* url;
    bool allowed;
};

// The rows pair near misses with accepted forms. A web link needs "//" after the colon, and a mail
// link needs an address. Mail query names match in any case and may have an empty value, but the
// "=" is required, so "?subject" fails. Names are not percent-decoded: "%73ubject" is refused
// although %73 stands for "s". Spaces, tabs and line breaks are refused.
const LinkCase LINKS[] = {
    {"https://play.google.com/store/apps/details?id=com.quendril.vantro", true},
    {"http://example.org", true},
    {"HTTPS://EXAMPLE.ORG/", true},
    {"mailto:support@example.org?subject=Hi", true},
    {"market://details?id=com.quendril.vantro", true},
    {"", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"intent://scan/#Intent;scheme=zxing;end", false},
    {"ftp://example.org/file", false},
    {"tel:+441234567", false},
    {"sms:123", false},
    {"data:text/html,<b>x</b>", false},
    {"example.org", false},
    {"//example.org", false},
    {"https:example.org", false},
    {"mailto:", false},
    // A mail link's query names only subject, body, cc and bcc.
    {"mailto:a@example.org?subject=Hi&body=Text%20here&cc=b@example.org&bcc=c@example.org", true},
    {"mailto:a@example.org?Subject=Hi&BODY=x", true},
    {"mailto:a@example.org?subject=&body=", true},
    {"mailto:a@example.org?subject=Hi&", true},
    {"mailto:a@example.org?to=evil@example.org", false},
    {"mailto:a@example.org?subject=Hi&attach=/etc/passwd", false},
    {"mailto:a@example.org?in-reply-to=x", false},
    {"mailto:a@example.org?subject", false},
    {"mailto:a@example.org?%73ubject=Hi", false},
    {"https://example.org/a b", false},
    {"https://example.org/\n--new-window", false},
    {"https://example.org/\t", false},
    {" https://example.org", false},
    {"-https://example.org", false},
};

TEST(LinkPolicyTest, OnlyWebMailAndStoreSchemesAreAllowed) {
    for (const LinkCase& c : LINKS) EXPECT_EQ(LinkPolicy::IsAllowed(c.url), c.allowed) << c.url;
}

// The scheme comes back in lower case, or empty when there is none to read: no colon at all,
// nothing before the colon, or a leading digit.
TEST(LinkPolicyTest, SchemeIsReadWithoutCaseAndOnlyWhenWellFormed) {
    EXPECT_EQ(LinkPolicy::SchemeOf("HTTPS://x"), "https");
    EXPECT_EQ(LinkPolicy::SchemeOf("market://details"), "market");
    EXPECT_EQ(LinkPolicy::SchemeOf("no scheme here"), "");
    EXPECT_EQ(LinkPolicy::SchemeOf(":nothing"), "");
    EXPECT_EQ(LinkPolicy::SchemeOf("1http://x"), "");
}

class DesktopLinkOpenerTest : public ::testing::Test {
protected:
    PlatformTest::LogCapture m_log;
    std::vector<std::vector<std::string>> m_launched;
    bool m_launchResult = true;
    // Declared after m_launched and m_launchResult because the callback uses both. It reads
    // m_launchResult at launch time, so a test can change the result after construction.
    DesktopLinkOpener m_opener{[this](const std::vector<std::string>& argv) {
        m_launched.push_back(argv);
        return m_launchResult;
    }};
};

TEST_F(DesktopLinkOpenerTest, AllowedLinksRunXdgOpenWithTheLinkAsOneArgument) {
    for (const LinkCase& c : LINKS) {
        // Cleared for each row, so a size of 1 means that this link was launched exactly once.
        m_launched.clear();
        EXPECT_EQ(m_opener.OpenURL(c.url), c.allowed) << c.url;
        if (c.allowed) {
            // ASSERT stops the test here, so the index below never touches an empty vector.
            ASSERT_EQ(m_launched.size(), 1u) << c.url;
            EXPECT_EQ(m_launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(m_launched.empty()) << c.url;
        }
    }
}

TEST_F(DesktopLinkOpenerTest, ShellCharactersReachTheProgramUnchangedAsData) {
    // Holds a command substitution, a variable, separators and both quote marks. The policy
    // accepts them, so the link must arrive byte for byte, with no escaping added.
    const std::string link = "https://example.org/?q=$(touch${IFS}/tmp/x);`id`|&&'\"";
    EXPECT_TRUE(m_opener.OpenURL(link));
    ASSERT_EQ(m_launched.size(), 1u);
    EXPECT_EQ(m_launched[0].size(), 2u);
    EXPECT_EQ(m_launched[0][1], link);
}

// The rest of a refused link may hold private data, so the warning may name the scheme 'file' but
// not the path.
TEST_F(DesktopLinkOpenerTest, EmptyLinkOpensNothingAndARefusalNamesOnlyTheScheme) {
    EXPECT_FALSE(m_opener.OpenURL(""));
    EXPECT_FALSE(m_opener.OpenURL("file:///home/player/secret-token"));
    EXPECT_TRUE(m_launched.empty());
    for (const auto& line : m_log.Warnings()) {
        EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;
    }
    ASSERT_FALSE(m_log.Warnings().empty());
    EXPECT_NE(m_log.Warnings().back().find("'file'"), std::string::npos);
}

TEST_F(DesktopLinkOpenerTest, AProgramThatCannotStartIsReportedAsNotOpened) {
    // The link itself is allowed, so the false result can only come from the launcher.
    m_launchResult = false;
    EXPECT_FALSE(m_opener.OpenURL("https://example.org"));
}

TEST(DesktopLinkOpenerSpawnTest, SpawnPassesEachArgumentWholeWithoutAShell) {
    PlatformTest::LogCapture log;
    PlatformTest::TempFolder folder;
    // A shell would split this at the space and run the part after the semicolon.
    const std::string name = (folder / "one two;touch three").string();
    ASSERT_TRUE(DesktopLinkOpener::Spawn({"touch", name}));
    bool made = false;
    // Spawn may return before touch has made the file, so the test polls for up to 5000 waits of 1
    // ms, about five seconds, and stops as soon as the file appears.
    for (int i = 0; i < 5000 && !made; ++i) {
        made = std::filesystem::exists(name);
        if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(made);
    EXPECT_FALSE(std::filesystem::exists(folder / "one"));
    // A shell would run "touch three" in the working directory, which is why this path is relative
    // while the one above is inside the folder.
    EXPECT_FALSE(std::filesystem::exists("three"));
    // A program that does not exist and an empty argument vector both give false.
    EXPECT_FALSE(DesktopLinkOpener::Spawn({"/nonexistent/program-vantro"}));
    EXPECT_FALSE(DesktopLinkOpener::Spawn({}));
}

}  // namespace
