// The debug logger's helpers and the assert queue with its freezing dialog.

#include <string>

#include "CoreTestSupport.h"
#include "core/Debugging/AssertDialog.h"
#include "core/Debugging/AssertManager.h"
#include "core/Debugging/Debugger.h"
#include "core/Utils/Encryption.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace CoreTest {
namespace {

using TNCore::Debugging::AssertManager;
using TNCore::Debugging::Debugger;

class DebuggingTest : public CoreFixture {};

// Even a failed Assert returns normally and leaves the engine log empty, so a caller cannot rely
// on these calls to stop it or to leave a trace.
TEST_F(DebuggingTest, LogCallsProduceNoOutputAndKeepNoLogs) {
    Debugger::Init(typeid(int));
    Debugger::Log("text", Debugger::Severity::ERROR, 3, Debugger::Colour::RED);
    Debugger::Log("text");
    Debugger::Warning("w");
    Debugger::Error("e");
    Debugger::Assert(false, "a");
    EXPECT_EQ(Debugger::GetSystemLogs(0), nullptr);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(DebuggingTest, ColoursAndTabs) {
    EXPECT_EQ(Debugger::GetColour(Debugger::Colour::GREEN), "00FF00FF");
    EXPECT_EQ(Debugger::GetColour(Debugger::Colour::BLACK), "000000FF");
    // Colours are hex digits for red, green, blue and alpha. A value outside the enum falls back
    // to an opaque grey.
    EXPECT_EQ(Debugger::GetColour(static_cast<Debugger::Colour>(42)), "C0C0C0FF");
    EXPECT_EQ(Debugger::GetTabs(0), "");
    // A negative depth counts as zero.
    EXPECT_EQ(Debugger::GetTabs(-2), "");
    EXPECT_EQ(Debugger::GetTabs(2), "\t\t");
}

TEST_F(DebuggingTest, ServerObjectAsStringIndentsNestedTablesAndLists) {
    TNCore::Utils::JsonTable inner;
    inner.Set("b", 2);
    TNCore::Utils::JsonTable table;
    table.Set("a", "x");
    table.Set("n", TNCore::Utils::JsonValue());
    table.Set("t", inner);
    table.Set("l", TNCore::Utils::JsonList{1, true});
    // Entries keep the order in which they were set, with "t" before "l". Each level adds one tab,
    // a closing bracket sits at the depth of its own key, strings are quoted, null and true are
    // bare, and the last entry has no comma.
    EXPECT_EQ(Debugger::ServerObjectAsString(table, 0),
              "{\n\t\"a\" : \"x\",\n\t\"n\" : null,\n\t\"t\" : {\n\t\t\"b\" : 2\n\t},\n"
              "\t\"l\" : [\n\t\t1,\n\t\ttrue\n\t]\n}");
}

class AssertQueueTest : public CoreFixture {
protected:
    // Being a member, the manager is constructed before SetUp makes the World, so its constructor
    // must not need one. The dialog is first looked at after HandleError.
    AssertManager m_asserts;
};

TEST_F(AssertQueueTest, AnAssertFreezesTheGameUntilClosedAndTheNextWaitsItsTurn) {
    // A scale other than 1 tells restoring the earlier value apart from simply resetting to normal
    // speed.
    Engine::Time::SetTimeScale(0.5f);
    m_asserts.HandleError("CORE", "first");
    auto* dialog = m_asserts.Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->gameObject()->name(), "Assert");
    EXPECT_EQ(dialog->Entry().message, "CORE\nfirst");
    // The hash covers the whole shown text, the tag and newline included, not just the message
    // passed in.
    EXPECT_EQ(dialog->Entry().encrypt, TNCore::Utils::Encryption::CalculateMD5Hash("CORE\nfirst"));
    EXPECT_EQ(Engine::Time::TimeScale(), 0.f);

    m_asserts.HandleError("CORE", "second");
    // The entry on show is not counted as pending: two errors were raised, one is visible and one
    // waits.
    EXPECT_EQ(m_asserts.PendingCount(), 1u);
    EXPECT_EQ(dialog->Entry().message, "CORE\nfirst");

    // Closing brings up the next entry within the same call, without a frame in between, and the
    // game stays frozen.
    dialog->PressClose();
    EXPECT_EQ(m_asserts.Dialog(), dialog);  // one dialog, reused
    EXPECT_TRUE(dialog->gameObject()->activeSelf());
    EXPECT_EQ(dialog->Entry().message, "CORE\nsecond");
    EXPECT_EQ(Engine::Time::TimeScale(), 0.f);

    dialog->PressClose();
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    // Only closing the last entry unfreezes the game. The scale returned is the 0.5 from before
    // the first dialog, not the 0 that was in force when the second entry appeared.
    EXPECT_EQ(Engine::Time::TimeScale(), 0.5f);
}

TEST_F(AssertQueueTest, TheDialogShowsTheMessageAndItsButtonsCloseOrIgnore) {
    m_asserts.HandleError("SERVER", "bad answer");
    auto* dialog = m_asserts.Dialog();
    ASSERT_NE(dialog->MessageText(), nullptr);
    EXPECT_EQ(dialog->MessageText()->text(), "SERVER\nbad answer");
    ASSERT_NE(dialog->IgnoreButton(), nullptr);
    dialog->IgnoreButton()->Press();
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    m_asserts.HandleError("SERVER", "bad answer");
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    // Ignoring applies to one message and not to its tag: "bad answer" stays hidden while another
    // SERVER error still opens the dialog.
    m_asserts.HandleError("SERVER", "other");
    EXPECT_EQ(dialog->MessageText()->text(), "SERVER\nother");
    dialog->CloseButton()->Press();
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
}

TEST_F(AssertQueueTest, AnIgnoredAssertNeverShowsAgainAndQueuedCopiesAreDropped) {
    m_asserts.HandleError("CORE", "again");
    // With the first entry on show, the queue becomes "again", "other". Ignoring the shown entry
    // passes over the copy and goes directly to "other".
    m_asserts.HandleError("CORE", "again");
    m_asserts.HandleError("ADS", "other");
    auto* dialog = m_asserts.Dialog();
    dialog->PressIgnore();
    // The queued copy of the ignored entry is skipped; the other one shows.
    EXPECT_EQ(dialog->Entry().message, "ADS\nother");
    dialog->PressClose();
    EXPECT_FALSE(dialog->gameObject()->activeSelf());

    m_asserts.HandleError("CORE", "again");
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    // An ignored error is neither queued nor allowed to freeze time, so raising it repeatedly has
    // no lasting effect.
    EXPECT_EQ(m_asserts.PendingCount(), 0u);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
}

}  // namespace
}  // namespace CoreTest
