// The framework's event hubs: subscription order, duplicates, removal of the last equal entry,
// and raising with no listener.

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Events/CoreEvents.h"
#include "core/Events/UIEvents.h"

namespace CoreTest {
namespace {

using TNCore::Events::CoreEvents;
using TNCore::Events::UIEvents;

class EventHubTest : public CoreFixture {};

// Both popup events are raised with a null popup as well, so a raise has to get by with neither a
// listener nor an argument.
TEST_F(EventHubTest, RaisingAnyEventWithoutListenersDoesNothing) {
    CoreEvents::SendSystemBackPressedEvent();
    CoreEvents::SendPopupShownEvent(nullptr);
    CoreEvents::SendPopupClosedEvent(nullptr);
    CoreEvents::SendHighPriorityOnApplicationPauseEvent(true);
    CoreEvents::SendLowPriorityOnApplicationPauseEvent(false);
    CoreEvents::SendHighPriorityOnApplicationQuitEvent();
    CoreEvents::SendLowPriorityOnApplicationQuitEvent();
    UIEvents::SendPopUpShownEvent(1);
    UIEvents::SendPopUpClosedEvent(0);
    EXPECT_TRUE(m_log.empty());
}

void NoteQuit();
// Global because NoteQuit is a plain function and can capture nothing. It outlives a single test,
// so its user clears it before listening.
std::vector<std::string> g_heard;
void NoteQuit() {
    g_heard.push_back("quit");
}

TEST_F(EventHubTest, ListenersRunInOrderTwiceWhenAddedTwiceAndNotAfterRemoval) {
    g_heard.clear();
    // Just the addresses of a and b matter: they serve as listener keys, and their values are not
    // read.
    int a = 0, b = 0;
    CoreEvents::highPriorityOnApplicationPause().Add(
        Engine::HandlerKey(&a), [&](bool p) { g_heard.push_back("a" + std::to_string(p)); });
    CoreEvents::highPriorityOnApplicationPause().Add(
        Engine::HandlerKey(&b), [&](bool p) { g_heard.push_back("b" + std::to_string(p)); });
    // A second entry under a's key is kept beside the first, so one raise with true gives a1, b1,
    // a1.
    CoreEvents::highPriorityOnApplicationPause().Add(
        Engine::HandlerKey(&a), [&](bool p) { g_heard.push_back("a" + std::to_string(p)); });
    CoreEvents::lowPriorityOnApplicationQuit().Add(&NoteQuit);
    CoreEvents::lowPriorityOnApplicationQuit().Add(&NoteQuit);
    // Two equal entries minus one removal leaves one, hence a single "quit" below.
    CoreEvents::lowPriorityOnApplicationQuit().Remove(&NoteQuit);

    CoreEvents::SendHighPriorityOnApplicationPauseEvent(true);
    CoreEvents::SendLowPriorityOnApplicationQuitEvent();
    EXPECT_EQ(g_heard, (std::vector<std::string>{"a1", "b1", "a1", "quit"}));

    g_heard.clear();
    // Of the two entries under a's key the later one goes. Had the first gone, the next raise
    // would give b0, a0 instead of a0, b0.
    CoreEvents::highPriorityOnApplicationPause().Remove(Engine::HandlerKey(&a));
    CoreEvents::SendHighPriorityOnApplicationPauseEvent(false);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"a0", "b0"}));
}

TEST_F(EventHubTest, AListenerAddedDuringARaiseHearsOnlyTheNextOne) {
    std::vector<int> counts;
    int key = 0;
    // The first raise runs this listener, which records 1 and adds a second one under another key.
    // That one stays silent until the next raise, or counts would already hold 101.
    UIEvents::PopUpShown().Add(Engine::HandlerKey(&counts), [&](int n) {
        counts.push_back(n);
        UIEvents::PopUpShown().Add(Engine::HandlerKey(&key),
                                   [&](int m) { counts.push_back(100 + m); });
    });
    UIEvents::SendPopUpShownEvent(1);
    EXPECT_EQ(counts, (std::vector<int>{1}));
    // Without this removal the second raise would also record 2 and add yet another listener. With
    // it, just the inner one answers, with 100 + 2.
    UIEvents::PopUpShown().Remove(Engine::HandlerKey(&counts));
    UIEvents::SendPopUpShownEvent(2);
    EXPECT_EQ(counts, (std::vector<int>{1, 102}));
}

}  // namespace
}  // namespace CoreTest
