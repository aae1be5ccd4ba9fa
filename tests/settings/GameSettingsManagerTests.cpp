// The settings manager: the current document, the refresh rule and its timing, whole-document
// swaps with the settings-updated event, the cached copy, the new player, and a backend that is
// missing, failing or sending unreadable documents.

#include <gtest/gtest.h>

#include "FakeServer.h"
#include "SettingsTestSupport.h"
#include "backend/ServerEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "settings/GameSettingsEvents.h"
#include "settings/GameSettingsInterface.h"
#include "settings/GameSettingsManager.h"
#include "support/FakeClock.h"

namespace {

using SettingsTest::FakeServer;
using TNGameSettings::GameSettings;
using TNGameSettings::GameSettingsEvents;
using TNGameSettings::GameSettingsManager;

// Milliseconds. The value is far from 0 because the manager reports a last request time of 0 when
// it has no success on record.
constexpr std::int64_t START = 1700000000000;

// Hands out whatever the test puts in document. Left null, it stands for a delegate that has
// nothing to give.
class DefaultsDelegate : public GameSettingsManager::IDelegate {
public:
    std::shared_ptr<GameSettings> document;
    std::shared_ptr<GameSettings> GetGameSettings() override { return document; }
};

// Builds a document whose abGroup works as a name tag in the tests. The object id is set so that
// the document can be found among the hits of an answer.
std::shared_ptr<GameSettings> Document(const char* abGroup) {
    auto document = std::make_shared<GameSettings>();
    document->objectID = GameSettings::OBJECT_ID;
    document->abGroup = abGroup;
    return document;
}

// Wraps a document as the helper object, the way a freshly received answer carries it.
TNServer::ResponseObjectHandler HelperAnswer(std::shared_ptr<GameSettings> document) {
    TNServer::ResponseObjectHandler answer;
    answer.AddHelperObject(std::move(document));
    return answer;
}

// Wraps a document as a hit, the way the tests' cached answers carry it. The manager has to accept
// both forms.
TNServer::ResponseObjectHandler HitAnswer(std::shared_ptr<GameSettings> document) {
    TNServer::ResponseObjectHandler answer;
    answer.AddHit(std::move(document));
    return answer;
}

// Runs the manager against a manual clock and the recording backend. Both are declared before the
// manager, so they exist when it is built and are destroyed after it. m_updates counts the
// settings-updated events.
class SettingsManager : public ::testing::Test {
protected:
    void SetUp() override {
        // The event is static and outlives the fixture, so the handler is keyed by this fixture
        // and removed in TearDown. Left in place, it would write to a destroyed m_updates.
        GameSettingsEvents::GameSettingsUpdated.Add(HandlerKey(), [this] { ++m_updates; });
        m_manager.Initialise(nullptr);
    }
    void TearDown() override { GameSettingsEvents::GameSettingsUpdated.Remove(HandlerKey()); }
    Engine::HandlerKey HandlerKey() const { return Engine::HandlerKey(this); }

    /// Reads once, then answers the request it started with a document.
    std::shared_ptr<GameSettings> SucceedWith(const char* abGroup) {
        auto document = Document(abGroup);
        // The read has to come first, and has to be due, because Succeed ends an open request and
        // reports a test failure when there is none.
        m_manager.GetGameSettings();
        m_backend.Succeed(HelperAnswer(document));
        return document;
    }

    TestSupport::FakeClock m_clock{START};
    FakeServer m_backend;
    GameSettingsManager m_manager;
    int m_updates = 0;
};

TEST_F(SettingsManager, TheFirstReadSendsTheSettingsRequestWithoutCacheTimeOut) {
    const auto document = m_manager.GetGameSettings();
    ASSERT_TRUE(document);
    // The caller gets the class defaults at once and does not wait for the answer; the request is
    // still open here.
    EXPECT_EQ(document->abGroup, "default");
    ASSERT_EQ(m_backend.Requests().size(), 1u);
    const auto& queued = m_backend.Requests()[0];
    EXPECT_EQ(queued.request.method, "GET");
    EXPECT_EQ(queued.request.endpoint, "games-settings");
    EXPECT_TRUE(queued.request.cacheToDisk);
    EXPECT_EQ(queued.request.cacheObjectIDs, (std::vector<std::string>{"settings"}));
    EXPECT_EQ(SettingsTest::Table(R"({"limit": 1000, "sort_by": "new"})"),
              queued.request.requestData.args);
    EXPECT_EQ(queued.requestGroupId, "");
    // FakeServer answers from its cache when the age is below the time-out. With 0 no cached copy
    // is young enough, so the first request stays open for the backend.
    EXPECT_EQ(queued.cacheTimeOut, 0);
    EXPECT_FLOAT_EQ(queued.responseTimeOut, -1.f);
    EXPECT_TRUE(m_manager.IsRequestSent());
}

TEST_F(SettingsManager, ReadsWhileARequestIsInFlightSendNothingMore) {
    m_manager.GetGameSettings();
    m_manager.GetGameSettings();
    // Time alone does not release a request in flight: even ten refresh delays later the read
    // sends nothing.
    m_clock.Advance(10 * GameSettingsManager::GAME_SETTINGS_REQUEST_DELAY);
    m_manager.GetGameSettings();
    EXPECT_EQ(m_backend.Calls(), 1);
}

TEST_F(SettingsManager, ASuccessSwapsTheWholeDocumentAndAnnouncesIt) {
    const auto before = m_manager.GetGameSettings();
    auto received = Document("received");
    m_backend.Succeed(HelperAnswer(received));

    // Pointers are compared: the manager hands out the received object itself, not a copy, and the
    // document read earlier stays a separate object.
    EXPECT_EQ(m_manager.GetGameSettings(), received);
    EXPECT_NE(before, received);
    EXPECT_EQ(m_updates, 1);
    EXPECT_EQ(m_backend.CacheWrites(), 1);
    EXPECT_TRUE(m_manager.HasSettings());
    EXPECT_FALSE(m_manager.IsRequestSent());
    EXPECT_EQ(m_manager.GetLastGameSettingsRequestTime(), START);
}

TEST_F(SettingsManager, RefreshIsDueOnlyWhenTheLastSuccessIsStrictlyOlderThanTenMinutes) {
    SucceedWith("first");
    // An age equal to the delay is not yet due; one millisecond more is.
    m_clock.Advance(GameSettingsManager::GAME_SETTINGS_REQUEST_DELAY);  // 600000 ms
    m_manager.GetGameSettings();
    EXPECT_EQ(m_backend.Calls(), 1);

    m_clock.Advance(1);  // 600001 ms
    m_manager.GetGameSettings();
    m_manager.GetGameSettings();  // the same frame: still one request
    ASSERT_EQ(m_backend.Calls(), 2);
    // After a success the request carries a real cache time-out instead of 0, so a recent cached
    // answer may serve the refresh.
    EXPECT_EQ(m_backend.Requests()[1].cacheTimeOut,
              GameSettingsManager::GAME_SETTINGS_REQUEST_CACHE_TIME);
}

TEST_F(SettingsManager, AFreshCachedAnswerIsTakenAsASuccessBeforeTheReadReturns) {
    SucceedWith("first");
    auto cached = Document("cached");
    // One millisecond below the time-out makes FakeServer call onFinished inside QueueRequest,
    // before the read has returned.
    m_backend.SetCachedAnswer(HitAnswer(cached),
                              GameSettingsManager::GAME_SETTINGS_REQUEST_CACHE_TIME - 1);
    m_clock.Advance(GameSettingsManager::GAME_SETTINGS_REQUEST_DELAY + 1);

    // The read has to pick its document after sending the request; one picked before would be the
    // old one.
    EXPECT_EQ(m_manager.GetGameSettings(), cached);
    EXPECT_EQ(m_backend.AnsweredFromCache(), 1);
    EXPECT_EQ(m_backend.OpenRequests(), 0);
    EXPECT_EQ(m_updates, 2);
    // The answer came while the request was still being queued. If the in-flight mark were set
    // after queueing, it would stay set and block later refreshes.
    EXPECT_FALSE(m_manager.IsRequestSent());
}

TEST_F(SettingsManager, AStaleCachedCopyIsUsedAtOnceWithoutAnEventWhileTheRequestRuns) {
    auto cached = Document("cached");
    m_backend.SetCachedAnswer(HitAnswer(cached), 1);  // the first request has cache time-out 0
    EXPECT_EQ(m_manager.GetGameSettings(), cached);
    // A stale copy replaces the document silently. Listeners hear of the success that follows, so
    // the count goes to 1 only further down.
    EXPECT_EQ(m_updates, 0);
    EXPECT_TRUE(m_manager.HasSettings());
    EXPECT_TRUE(m_manager.IsRequestSent());
    EXPECT_EQ(m_backend.OpenRequests(), 1);

    auto received = Document("received");
    m_backend.Succeed(HelperAnswer(received));
    EXPECT_EQ(m_manager.GetGameSettings(), received);
    EXPECT_EQ(m_updates, 1);
}

TEST_F(SettingsManager, ACachedAnswerWithoutTheSettingsHitLeavesTheDocument) {
    const auto before = m_manager.GetGameSettings();
    TNServer::ResponseObjectHandler unrelated;
    auto other = std::make_shared<TNServer::ServerObjectDocument>();
    other->objectID = GameSettings::OBJECT_ID;  // the right id, the wrong class
    unrelated.AddHit(other);
    m_backend.SetCachedAnswer(unrelated, 1);
    // A new player forces a request with cache time-out 0, which sends the cached answer to the
    // cache callback although the first request is still open.
    m_manager.HandleNewPlayer(nullptr);
    EXPECT_EQ(m_manager.GetGameSettings(), before);
}

TEST_F(SettingsManager, ASuccessWithoutADocumentKeepsTheCurrentOneAndWaitsTenMinutes) {
    const auto before = m_manager.GetGameSettings();
    // An answer without a document counts as a success for the timing but not for the content: the
    // time is stored, while no event is sent and no cache is written.
    m_backend.Succeed(TNServer::ResponseObjectHandler());
    EXPECT_EQ(m_manager.GetGameSettings(), before);
    EXPECT_EQ(m_updates, 0);
    EXPECT_EQ(m_backend.CacheWrites(), 0);
    EXPECT_EQ(m_manager.GetLastGameSettingsRequestTime(), START);
    EXPECT_EQ(m_backend.Calls(), 1);
}

TEST_F(SettingsManager, TheHelperDocumentWinsOverTheHitAndTheHitServesWithoutOne) {
    m_manager.GetGameSettings();
    auto helper = Document("helper");
    auto hit = Document("hit");
    TNServer::ResponseObjectHandler both;
    both.AddHit(hit);
    // The helper is added after the hit and still wins, so the choice does not go by the order of
    // adding.
    both.AddHelperObject(helper);
    m_backend.Succeed(both);
    EXPECT_EQ(m_manager.GetGameSettings(), helper);

    m_clock.Advance(GameSettingsManager::GAME_SETTINGS_REQUEST_DELAY + 1);
    m_manager.GetGameSettings();
    m_backend.Succeed(HitAnswer(hit));
    EXPECT_EQ(m_manager.GetGameSettings(), hit);
}

TEST_F(SettingsManager, ASuccessAnnouncesEvenWhenTheCacheHandsOutTheSameDocument) {
    auto kept = SucceedWith("kept");
    m_clock.Advance(GameSettingsManager::GAME_SETTINGS_REQUEST_DELAY + 1);
    m_manager.GetGameSettings();
    m_backend.Succeed(HelperAnswer(kept));
    // The event follows each success that brings a document, not each change, so listeners must
    // cope with an update that carries the same object.
    EXPECT_EQ(m_updates, 2);
    EXPECT_EQ(m_manager.GetGameSettings(), kept);
}

TEST_F(SettingsManager, AFailureLetsTheNextReadRequestAgainAtOnce) {
    m_manager.GetGameSettings();
    m_backend.Fail();
    EXPECT_FALSE(m_manager.IsRequestSent());
    // A failure stores no success time, so the next read is due at once with no waiting period and
    // no clock step.
    m_manager.GetGameSettings();
    EXPECT_EQ(m_backend.Calls(), 2);
    EXPECT_EQ(m_updates, 0);
}

TEST_F(SettingsManager, AnUnreadableDocumentEndsTheRequestAndTheRefreshGoesOn) {
    const auto before = m_manager.GetGameSettings();
    // The speed is text that cannot be read as a number, so FakeServer ends the request with an
    // error instead of an answer.
    m_backend.AnswerWithSettings(
        R"({"gameID": "vantro", "gameplaySettings": {"projectileSpeed": "fast"}})");
    // This read returns the old document and, since the failure left nothing in flight, also sends
    // the second request that the next line counts.
    EXPECT_EQ(m_manager.GetGameSettings(), before);
    EXPECT_EQ(m_backend.Calls(), 2);  // not stuck behind a request that never ends

    m_backend.AnswerWithSettings(
        R"({"gameID": "vantro", "gameplaySettings": {"projectileSpeed": 20}})");
    EXPECT_FLOAT_EQ(m_manager.GetGameSettings()->GetGameplaySettings()->projectileSpeed, 20.f);
    EXPECT_EQ(m_updates, 1);
}

TEST_F(SettingsManager, ANewPlayerFetchesAtOnceEvenWithARequestInFlight) {
    SucceedWith("first");
    m_manager.GetGameSettings();  // not due: nothing sent
    m_clock.Advance(GameSettingsManager::GAME_SETTINGS_REQUEST_DELAY + 1);
    m_manager.GetGameSettings();  // in flight now
    ASSERT_EQ(m_backend.Calls(), 2);

    TNServer::ServerEvents::SendNewPlayer(nullptr);
    // The event alone reaches the manager, which subscribed in Initialise. The third request goes
    // out beside the open second one, with cache time-out 0 so that no cached answer can end it.
    ASSERT_EQ(m_backend.Calls(), 3);
    EXPECT_EQ(m_backend.Requests()[2].cacheTimeOut, 0);
    EXPECT_FALSE(m_manager.HasSettings());
    EXPECT_EQ(m_manager.GetLastGameSettingsRequestTime(), 0);
}

TEST_F(SettingsManager, InvalidatingForgetsTheSuccessWithoutRequesting) {
    SucceedWith("first");
    m_manager.InvalidateSettings();
    EXPECT_EQ(m_backend.Calls(), 1);
    EXPECT_FALSE(m_manager.HasSettings());
    m_manager.GetGameSettings();
    // Invalidating sends nothing itself. The next read does, and it uses cache time-out 0 like a
    // first request, although the clock has not moved.
    ASSERT_EQ(m_backend.Calls(), 2);
    EXPECT_EQ(m_backend.Requests()[1].cacheTimeOut, 0);
}

TEST_F(SettingsManager, AReplacedDocumentsGroupsStayWithTheirReaders) {
    auto first = SettingsTest::Parse(R"({"gameplaySettings": {"projectileSpeed": 10}})");
    m_manager.GetGameSettings();
    m_backend.Succeed(HelperAnswer(first));
    // The reader holds the group by shared pointer, so it must stay valid and unchanged after the
    // manager replaces the whole document.
    const auto kept = m_manager.GetGameSettings()->GetGameplaySettings();

    m_clock.Advance(GameSettingsManager::GAME_SETTINGS_REQUEST_DELAY + 1);
    m_manager.GetGameSettings();
    m_backend.Succeed(HelperAnswer(SettingsTest::Parse(R"({"abGroup": "no gameplay"})")));
    EXPECT_FLOAT_EQ(kept->projectileSpeed, 10.f);
    // The new document lacks the group: it reads as the class defaults, never as none.
    EXPECT_FLOAT_EQ(m_manager.GetGameSettings()->GetGameplaySettings()->projectileSpeed, 50.f);
}

TEST(SettingsManagerStart, TheDelegatesDocumentIsTheFirstOneAndClassDefaultsStandIn) {
    DefaultsDelegate delegate;
    delegate.document = Document("editor");
    GameSettingsManager withDefaults;
    withDefaults.Initialise(&delegate);
    EXPECT_EQ(withDefaults.GetGameSettings(), delegate.document);

    // A delegate that returns null is treated like no delegate: the manager falls back to a
    // document of class defaults.
    DefaultsDelegate empty;
    GameSettingsManager withNone;
    withNone.Initialise(&empty);
    EXPECT_EQ(withNone.GetGameSettings()->abGroup, "default");

    GameSettingsManager withoutDelegate;
    withoutDelegate.Initialise(nullptr);
    EXPECT_FALSE(withoutDelegate.GetGameSettings()->gameplaySettings);
}

TEST(SettingsManagerStart, WithoutABackendEveryReadGivesTheDefaultDocument) {
    TestSupport::FakeClock clock{START};
    GameSettingsManager manager;
    manager.Initialise(nullptr);
    const auto first = manager.GetGameSettings();
    // With a backend this much time would make a refresh due. Without one, the reads and the
    // new-player event must leave the same document object in place.
    clock.Advance(10 * GameSettingsManager::GAME_SETTINGS_REQUEST_DELAY);
    EXPECT_EQ(manager.GetGameSettings(), first);
    TNServer::ServerEvents::SendNewPlayer(nullptr);
    EXPECT_EQ(manager.GetGameSettings(), first);

    // Even without Initialise a read returns a document, so callers need no null check.
    GameSettingsManager uninitialised;
    ASSERT_TRUE(uninitialised.GetGameSettings());
}

TEST(SettingsManagerStart, AManagerGoneBeforeItsAnswerIsNotCalled) {
    TestSupport::FakeClock clock{START};
    FakeServer backend;
    {
        // The inner scope destroys the manager while the backend still holds its callbacks. The
        // late answer runs them, so they must notice that the manager is gone.
        GameSettingsManager manager;
        manager.Initialise(nullptr);
        manager.GetGameSettings();
    }
    backend.Succeed(HelperAnswer(Document("late")));
    TNServer::ServerEvents::SendNewPlayer(nullptr);  // no longer subscribed
    EXPECT_EQ(backend.Calls(), 1);
}

TEST(SettingsEvents, SendingWithNoListenerDoesNothingAndListenersRunInOrder) {
    GameSettingsEvents::SendGameSettingsUpdatedEvent();
    std::vector<int> order;
    // The two variables serve only for their addresses, which give each listener a distinct key.
    int key1 = 0, key2 = 0;
    GameSettingsEvents::GameSettingsUpdated.Add(Engine::HandlerKey(&key1),
                                                [&] { order.push_back(1); });
    GameSettingsEvents::GameSettingsUpdated.Add(Engine::HandlerKey(&key2),
                                                [&] { order.push_back(2); });
    GameSettingsEvents::SendGameSettingsUpdatedEvent();
    GameSettingsEvents::GameSettingsUpdated.Remove(Engine::HandlerKey(&key1));
    GameSettingsEvents::SendGameSettingsUpdatedEvent();
    GameSettingsEvents::GameSettingsUpdated.Remove(Engine::HandlerKey(&key2));
    // The first counted send runs both listeners in the order they were added; after the removal
    // only the second runs, giving 1, 2, 2.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

// An empty component, needed because a routine has to be started on a component.
class RoutineHost : public Engine::Behaviour {};

TEST(SettingsRoutine, RepeatWaitsForTheRequestInFlightThenReadsOnce) {
    TestSupport::FakeClock clock{START};
    FakeServer backend;
    GameSettingsManager manager;
    manager.Initialise(nullptr);
    manager.GetGameSettings();

    // Declared after the manager, so the world and the routine that points to the manager are
    // destroyed first.
    Engine::World world;
    auto* host = Engine::GameObject::Create("host")->AddComponent<RoutineHost>();
    host->StartRoutine(GameSettingsManager::RepeatGameSettings(&manager));
    // The first request is still open during these frames, so the routine has to wait and send
    // nothing.
    world.Tick(1.f / 60.f);
    world.Tick(1.f / 60.f);
    EXPECT_EQ(backend.Calls(), 1);

    backend.Fail();
    world.Tick(1.f / 60.f);
    world.Tick(1.f / 60.f);
    EXPECT_EQ(backend.Calls(), 2);  // read once after the failure: due, so it requested
    // The second request is still open, so a further frame must not add a third.
    world.Tick(1.f / 60.f);
    EXPECT_EQ(backend.Calls(), 2);
}

TEST(SettingsInterface, GivesTheDocumentOfItsResourcePath) {
    Engine::World world;
    auto* holder = Engine::GameObject::Create("GameSettingsInterface")
                       ->AddComponent<TNGameSettings::GameSettingsInterface>();
    // No path is set yet, so there is nothing to load and the result is null, not a default
    // document.
    EXPECT_FALSE(holder->GetGameSettings());
    holder->m_gameSettingsScriptable = "Configs/DefaultGameSettings";
    const auto document = holder->GetGameSettings();
    ASSERT_TRUE(document);
    EXPECT_EQ(holder->GetGameSettings(), document);  // loaded once
    // A new path must drop the document loaded for the old one; otherwise the earlier document
    // would still be returned here.
    holder->m_gameSettingsScriptable = "Configs/Missing";
    EXPECT_FALSE(holder->GetGameSettings());

    GameSettingsManager manager;
    holder->m_gameSettingsScriptable = "Configs/DefaultGameSettings";
    // The holder acts as the manager's delegate, so the loaded asset becomes its first document.
    // Class defaults would have no gameplaySettings.
    manager.Initialise(holder);
    EXPECT_TRUE(manager.GetGameSettings()->gameplaySettings);
}

}  // namespace
