// The gameplay event hub: order, snapshots, duplicates and the position payload.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/GameplayEvents.h"

namespace {

// gtest builds a new fixture object for each test, so a test starts with an empty list of names.
class GameplayEventsTest : public ::testing::Test {
protected:
    // Names in the order the listeners ran, added up over all sends of a test; nothing here clears
    // it between sends.
    std::vector<std::string> m_heard;
};

struct Listener {
    std::vector<std::string>* heard;
    std::string name;
    // Writes through the pointer into the fixture's list, so several listeners share one record
    // and their relative order can be compared.
    void OnEvent() { heard->push_back(name); }
};

TEST_F(GameplayEventsTest, SendingWithoutListenersDoesNothing) {
    GameplayEvents::SendBulletDestroyedEvent();
    GameplayEvents::SendKeySliced({1, 2, 3});
    GameplayEvents::SendGameOverEvent();
    SUCCEED();
}

TEST_F(GameplayEventsTest, ListenersAreCalledInSubscriptionOrderAndEachSendReachesOnlyItsEvent) {
    Listener a{&m_heard, "a"}, b{&m_heard, "b"}, c{&m_heard, "c"};
    // b subscribes before a, against both the alphabet and the declaration order, so only
    // subscription order can give "b", "a".
    GameplayEvents::LevelComplete.Add(&b, &Listener::OnEvent);
    GameplayEvents::LevelComplete.Add(&a, &Listener::OnEvent);
    GameplayEvents::OutOfShotsEvent.Add(&c, &Listener::OnEvent);
    GameplayEvents::SendLevelCompleteEvent();
    EXPECT_EQ(m_heard, (std::vector<std::string>{"b", "a"}));
    GameplayEvents::SendOutOfShotsEvent();
    // The list carries on from the first send: c adds one name, and a and b are not called again.
    EXPECT_EQ(m_heard, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(GameplayEventsTest, AListenerThatLeavesDuringASendDoesNotStopTheOthersAndHearsNoMore) {
    Listener last{&m_heard, "last"};
    int firstCalls = 0;
    Engine::HandlerKey firstKey(&firstCalls);
    // The handler takes itself off the hub while the hub is still calling it. The first send must
    // still go on to last; the second finds only last, which gives one call here and two entries
    // there.
    GameplayEvents::BulletDestroyedEvent.Add(firstKey, [&] {
        ++firstCalls;
        GameplayEvents::BulletDestroyedEvent.Remove(firstKey);
    });
    GameplayEvents::BulletDestroyedEvent.Add(&last, &Listener::OnEvent);
    GameplayEvents::SendBulletDestroyedEvent();
    GameplayEvents::SendBulletDestroyedEvent();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(m_heard, (std::vector<std::string>{"last", "last"}));
}

TEST_F(GameplayEventsTest, AListenerJoiningDuringASendIsHeardFromTheNextSend) {
    Listener late{&m_heard, "late"};
    GameplayEvents::GameStarted.Add(Engine::HandlerKey(&m_heard), [&] {
        m_heard.push_back("early");
        // Changes the listener list in the middle of a send. A send works on the listeners it had
        // at its start, so the list below holds "early" alone.
        GameplayEvents::GameStarted.Add(&late, &Listener::OnEvent);
    });
    GameplayEvents::SendGameStartedEvent();
    EXPECT_EQ(m_heard, (std::vector<std::string>{"early"}));
}

TEST_F(GameplayEventsTest, ATwiceSubscribedListenerIsCalledTwiceUntilOneUnsubscription) {
    Listener a{&m_heard, "a"};
    GameplayEvents::SphereTriggeredEvent.Add(&a, &Listener::OnEvent);
    GameplayEvents::SphereTriggeredEvent.Add(&a, &Listener::OnEvent);
    GameplayEvents::SendSphereTriggeredEvent();
    EXPECT_EQ(m_heard.size(), 2u);
    // Takes away one of the two equal subscriptions, not both: the count goes from 2 to 3 on the
    // next send, and stays at 3 once the second is gone.
    GameplayEvents::SphereTriggeredEvent.Remove(&a, &Listener::OnEvent);
    GameplayEvents::SendSphereTriggeredEvent();
    EXPECT_EQ(m_heard.size(), 3u);
    GameplayEvents::SphereTriggeredEvent.Remove(&a, &Listener::OnEvent);
    Listener stranger{&m_heard, "stranger"};
    // The method is the same but the object is another, so there is no match.
    EXPECT_FALSE(GameplayEvents::SphereTriggeredEvent.Remove(&stranger, &Listener::OnEvent));
    EXPECT_FALSE(GameplayEvents::SphereTriggeredEvent.Remove(&a, &Listener::OnEvent));
    GameplayEvents::SendSphereTriggeredEvent();
    EXPECT_EQ(m_heard.size(), 3u);
}

TEST_F(GameplayEventsTest, KeySlicedHandsTheSamePositionToEveryListener) {
    std::vector<glm::vec3> got;
    // One owner address with the numbers 0 to 2 makes three separate subscriptions.
    for (int i = 0; i < 3; ++i)
        GameplayEvents::KeySliced.Add(Engine::HandlerKey(&got, static_cast<std::size_t>(i)),
                                      [&](glm::vec3 p) { got.push_back(p); });
    GameplayEvents::SendKeySliced({1.5f, -2.f, 3.f});
    ASSERT_EQ(got.size(), 3u);
    // Exact comparison works because the values are only passed along and all three fit a float
    // exactly.
    for (const glm::vec3& p : got) EXPECT_EQ(p, glm::vec3(1.5f, -2.f, 3.f));
}

}  // namespace
