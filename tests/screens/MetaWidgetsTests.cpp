// The meta-game kit that needs no coins or videos: experience, ranking, resource counters, score
// and best scores, the music-following sound toggle and the localised-text label, each over the
// real preferences store and frame clock.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Audio/AudioManager.h"
#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "engine/io/Assets.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "screens/Experience/Experience.h"
#include "screens/Experience/ExperienceWidget.h"
#include "screens/Glue/ProjectAudioInterface.h"
#include "screens/Ranking/Ranking.h"
#include "screens/Ranking/RankingWidgets.h"
#include "screens/Resources/ResourcesManager.h"
#include "screens/Resources/ResourcesWidget.h"
#include "screens/Score/ScoreManager.h"
#include "screens/Score/ScoreWidget.h"
#include "screens/Widgets/SoundToggleWidget.h"
#include "screens/Widgets/UITextLookup.h"
#include "support/LogCapture.h"
#include "support/ServiceDoubles.h"
#include "support/TestContext.h"

namespace {

using namespace TNGameplay;

// The world is new for each test and after each Restart, but Prefs() is the shared default store,
// so values written earlier in a test are still there after a Restart. m_data is declared first
// and therefore outlives the world and the audio manager.
class MetaWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { m_world = std::make_unique<Engine::World>(); }
    void TearDown() override {
        TestSupport::ShutDown(m_world);
        // The audio manager goes after the world: Revovavo was given its raw pointer, which thus
        // stays valid while the scene objects are being taken down.
        m_audio.reset();
    }
    void Step(int frames = 1, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) m_world->Tick(dt);
    }
    Engine::Preferences& Prefs() { return Engine::Preferences::Default(); }
    /// A new run of the game: a fresh world over the same preferences.
    void Restart() {
        // The order matters: the old objects leave first, then the static state is reset, and only
        // then does the new world appear. Managers fetched through Instance() afterwards start
        // anew and read the preferences again, so pointers from before the call must not be used.
        TestSupport::ShutDown(m_world);
        TestSupport::ResetGameState();
        m_world = std::make_unique<Engine::World>();
    }

    /// An experience manager over the XP table 100, 250, 500 (rewards 1, 2, 3), saving.
    ExperienceManager* MakeExperience(bool accumulative = true) {
        auto* host = Engine::GameObject::Create("Experience");
        // The object stays inactive until its fields are set, so that start-up on activation
        // already sees the table and the save flag. The other tests build their widgets in the
        // same way.
        host->SetActive(false);
        auto* xp = host->AddComponent<Experience>();
        // Each entry is an XP target and a reward, and levels index the table from 0. Arriving at
        // level 1 pays the reward of entry 1, which is 2, not that of entry 0.
        xp->m_xpData.levelData = {{100, 1}, {250, 2}, {500, 3}};
        // With accumulative XP the targets are running totals, so 120 XP stays 120 after the first
        // level-up. Without it a level-up subtracts the target just passed: 110 XP becomes 10
        // towards the next 250.
        xp->m_accumulativeXP = accumulative;
        host->AddComponent<ExperienceManager>()->m_saveBetweenBoots = true;
        host->SetActive(true);
        return ExperienceManager::Instance();
    }

    TestSupport::DataFolder m_data;
    std::unique_ptr<Engine::World> m_world;
    std::unique_ptr<TNAudio::AudioManager> m_audio;
};

TEST_F(MetaWidgetsTest, ExperienceRisesOneLevelPerGiftAndTheLastLevelNeverDividesByZero) {
    ExperienceManager* manager = MakeExperience();
    std::vector<std::pair<int, int>> levelUps;
    std::vector<float> changes;
    ExperienceManager::LevelUp().Add(Engine::HandlerKey(this, 1), [&](int level, int reward) {
        levelUps.push_back({level, reward});
    });
    ExperienceManager::XPChanged().Add(Engine::HandlerKey(this, 2),
                                       [&](float v) { changes.push_back(v); });

    // 120 passes the first target of 100, so level 1 starts with 20 of the 150 XP between the
    // targets: 20 / 150 = 0.133. Both keys are expected in the preferences right after the call,
    // with no frame in between.
    manager->GiveXP(120);
    EXPECT_EQ(manager->Level(), 1);
    EXPECT_NEAR(manager->CurrentXPNormalized(), (120.f - 100.f) / (250.f - 100.f), 1e-4f);
    EXPECT_NEAR(manager->CurrentXPNormalized(), 0.133f, 1e-3f);
    EXPECT_EQ(levelUps, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(Prefs().GetInt(ExperienceManager::CURRENT_LEVEL, -1), 1);
    EXPECT_EQ(Prefs().GetInt(ExperienceManager::CURRENT_XP, -1), 120);

    // 1000 XP at once still raises one level only.
    manager->GiveXP(1000);
    // The total is now 1120, beyond both remaining targets, 250 and 500, yet the level goes only
    // from 1 to 2.
    EXPECT_EQ(manager->Level(), 2);
    EXPECT_EQ(levelUps.size(), 2u);
    // The last level's target is reached: complete, shown full, and no further level-up.
    EXPECT_FLOAT_EQ(manager->CurrentXPNormalized(), 1.f);
    // The total is already past the last target, so both gifts are dropped instead of raising it
    // to 1621.
    manager->GiveXP(500);
    manager->GiveXP(1);
    EXPECT_EQ(levelUps.size(), 2u);
    EXPECT_EQ(manager->Level(), 2);
    EXPECT_EQ(manager->CurrentXP(), 1120) << "a complete table takes no more XP";
    // Every value broadcast since the start is checked, not just the last: a division by an empty
    // range would show up here as infinity or NaN.
    for (float v : changes) EXPECT_TRUE(std::isfinite(v)) << v;
    EXPECT_FLOAT_EQ(changes.back(), 1.f);
}

TEST_F(MetaWidgetsTest, ExperienceReadsItsSaveAndADamagedSaveGivesTheDefaultWithAWarning) {
    // The warnings column counts all warnings during start-up. Two damaged keys give two, while a
    // key that is simply absent yields its default silently: the last two rows store no XP and
    // still expect a single warning, for the level.
    struct Row {
        const char* name;
        std::function<void(Engine::Preferences&)> store;
        int level, xp, warnings;
    };
    // A stored level outside 0 to 2 is pulled to the nearest end of the table: 9 becomes 2 and -3
    // becomes 0. Text in a number's place gives 0 instead.
    const std::vector<Row> rows = {
        {"saved",
         [](Engine::Preferences& p) {
             p.SetInt("current_level", 1);
             p.SetInt("current_xp", 180);
         },
         1, 180, 0},
        {"text where a number belongs",
         [](Engine::Preferences& p) {
             p.SetString("current_level", "two");
             p.SetString("current_xp", "x");
         },
         0, 0, 2},
        {"level beyond the table", [](Engine::Preferences& p) { p.SetInt("current_level", 9); }, 2,
         0, 1},
        {"negative level", [](Engine::Preferences& p) { p.SetInt("current_level", -3); }, 0, 0, 1},
    };
    for (const Row& row : rows) {
        Restart();
        Prefs().DeleteAll();
        row.store(Prefs());
        // The capture has to start before MakeExperience, because the save is read while the
        // manager starts up.
        TestSupport::LogCapture log;
        ExperienceManager* manager = MakeExperience();
        EXPECT_EQ(manager->Level(), row.level) << row.name;
        EXPECT_EQ(manager->CurrentXP(), row.xp) << row.name;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), row.warnings) << row.name;
        EXPECT_TRUE(std::isfinite(manager->CurrentXPNormalized())) << row.name;
    }
}

TEST_F(MetaWidgetsTest, TheExperienceBarAnimatesUpInStepsAndJumpsDown) {
    ExperienceManager* manager = MakeExperience(false);
    auto* host = Engine::GameObject::Create("Bar");
    host->SetActive(false);
    auto* image = host->AddComponent<Engine::Image>();
    auto* level =
        Engine::GameObject::Create("Level", host->transform())->AddComponent<Engine::Text>();
    auto* widget = host->AddComponent<ExperienceWidget>();
    widget->m_progressImage = image;
    widget->m_levelText = level;
    widget->m_prefix = "Level";
    widget->m_suffix = "!";
    host->SetActive(true);
    // Prefix, number and suffix are joined with spaces, and the number shown is the level plus
    // one, so level 0 reads as 1.
    EXPECT_EQ(level->text(), "Level 1 !");
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.f);

    manager->GiveXP(80);  // 0.8 of the first level
    // Giving XP only moves the target; the image itself waits for the next frames.
    EXPECT_FLOAT_EQ(widget->TargetValue(), 0.8f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.f);
    std::vector<float> shown;
    // The limit of 40 frames ends the loop even if the bar never arrives. The first steps each
    // cover a quarter of the remaining way: 0.8 / 4 = 0.2, then 0.2 + 0.6 / 4 = 0.35. Quarters
    // alone would only creep towards 0.8, so the last check also requires the bar to finish on the
    // target itself.
    for (int i = 0; i < 40 && image->fillAmount() < 0.8f; ++i) {
        Step(1, 0.03f);
        shown.push_back(image->fillAmount());
    }
    ASSERT_GE(shown.size(), 3u);
    EXPECT_NEAR(shown[0], 0.2f, 1e-5f) << "a quarter of the way";
    EXPECT_NEAR(shown[1], 0.35f, 1e-5f);
    EXPECT_FLOAT_EQ(shown.back(), 0.8f);

    manager->GiveXP(30);  // level-up: 110 - 100 = 10 of 250, a decrease
    // The text changes within the GiveXP call, whereas the image needs one more frame and then
    // shows 0.04 without easing.
    EXPECT_EQ(level->text(), "Level 2 !");
    Step(1, 0.03f);
    EXPECT_NEAR(image->fillAmount(), 10.f / 250.f, 1e-5f) << "a decrease jumps";
}

TEST_F(MetaWidgetsTest, RankingSortsAtTheEndOfTheFrameByPointsThenLocalThenLaterName) {
    struct Player {
        const char* name;
        int points;
        bool local;
    };
    struct Row {
        std::vector<Player> players;
        std::vector<std::string> order;
    };
    // The rows test one rule each: points alone, then the local player winning a tie at 20, then
    // names deciding a tie at 7. Bob is capitalised on purpose, since a comparison by character
    // code would put him last, behind anna.
    const std::vector<Row> rows = {
        {{{"a", 10, false}, {"b", 30, false}, {"c", 20, false}}, {"b", "c", "a"}},
        {{{"x", 20, false}, {"me", 20, true}, {"y", 5, false}}, {"me", "x", "y"}},
        // Equal points, not local: the later name first, compared without regard to case.
        {{{"anna", 7, false}, {"Bob", 7, false}, {"carl", 7, false}}, {"carl", "Bob", "anna"}},
    };
    for (const Row& row : rows) {
        Restart();
        std::vector<RankedPlayer*> made;
        for (const Player& p : row.players) {
            auto* player = Engine::GameObject::Create(p.name)->AddComponent<RankedPlayer>();
            player->Init(p.name, p.local);
            player->SetPoints(p.points);
            made.push_back(player);
        }
        int changed = 0;
        Ranking::RankingChanged().Add(Engine::HandlerKey(this), [&] { ++changed; });
        // Until the frame ends the list keeps creation order. In every row the first player made
        // is not the expected winner, so this check would fail if sorting happened at once.
        EXPECT_EQ(Ranking::RankedPlayers().front(), made.front())
            << "not sorted before the frame ends";
        Step();
        std::vector<std::string> order;
        for (RankedPlayer* p : Ranking::RankedPlayers()) order.push_back(p->Name());
        EXPECT_EQ(order, row.order);
        // Three players were added and scored, yet one event is expected: all changes within a
        // frame are gathered into a single sort.
        EXPECT_EQ(changed, 1);
        Step();
        EXPECT_EQ(changed, 1) << "no change, no re-sort";
        for (RankedPlayer* p : made) Engine::Object::Destroy(p->gameObject());
        Step();
    }
}

TEST_F(MetaWidgetsTest, TheRealTimeTableShowsTheTopRowsAndTheLocalPlayerFurtherDownInTheExtraRow) {
    // The field is listed in descending points, so index i is also position i + 1. The local
    // player comes fifth, outside the three rows built below.
    const std::vector<std::pair<const char*, int>> field = {
        {"p1", 50}, {"p2", 40}, {"p3", 30}, {"p4", 20}, {"me", 10}};
    std::vector<RankedPlayer*> players;
    for (auto [name, points] : field) {
        auto* player = Engine::GameObject::Create(name)->AddComponent<RankedPlayer>();
        player->Init(name, std::string(name) == "me");
        player->SetPoints(points);
        players.push_back(player);
    }
    // Builds one row by hand, with the name and position texts on child objects and the icon on
    // the row object itself.
    auto makeCell = [](const std::string& name) {
        auto* row = Engine::GameObject::Create(name);
        auto* cell = row->AddComponent<RankingCell>();
        cell->m_nameText =
            Engine::GameObject::Create("Name", row->transform())->AddComponent<Engine::Text>();
        cell->m_positionText =
            Engine::GameObject::Create("Pos", row->transform())->AddComponent<Engine::Text>();
        cell->m_icon = row->AddComponent<Engine::Image>();
        return cell;
    };
    auto* host = Engine::GameObject::Create("Table");
    host->SetActive(false);
    auto* table = host->AddComponent<RealTimeRankingWidget>();
    std::vector<RankingCell*> cells;
    for (int i = 0; i < 3; ++i) {
        cells.push_back(makeCell("Row" + std::to_string(i)));
        table->m_elements.emplace_back(cells.back());
    }
    RankingCell* extra = makeCell("Extra");
    table->m_extraElement = extra;
    host->SetActive(true);
    // The ranking is settled at the end of a frame, so the cells can be read only after a Step.
    Step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cells[i]->m_nameText->text(), field[i].first);
        EXPECT_EQ(cells[i]->m_positionText->text(), std::to_string(i + 1));
    }
    EXPECT_EQ(cells[0]->m_icon->color().g, cells[0]->m_firstColor.g) << "the podium colours";
    EXPECT_TRUE(extra->gameObject()->activeSelf());
    EXPECT_EQ(extra->m_nameText->text(), "me");
    EXPECT_EQ(extra->m_positionText->text(), "5");

    // The local player climbs into the top three: the extra row goes.
    players.back()->SetPoints(45);
    // The order is now p1 with 50, me with 45 and p2 with 40. The local player is visible in the
    // second row, and showing it again in the extra row would be a duplicate.
    Step();
    EXPECT_EQ(cells[1]->m_nameText->text(), "me");
    EXPECT_FALSE(extra->gameObject()->activeSelf());

    // A destroyed player leaves the list at once, but the order waits for the next change.
    Engine::Object::DestroyImmediate(players[0]->gameObject());
    EXPECT_EQ(Ranking::RankedPlayers().size(), 4u);
    EXPECT_EQ(cells[0]->m_nameText->text(), "p1");
}

TEST_F(MetaWidgetsTest, AResourceCountsUpAndDownToItsStoredAmountAndIgnoresOtherIds) {
    ResourcesManager* manager = ResourcesManager::Instance();
    // Two ids are registered so that a change to coins can later show that the gems widget listens
    // to its own id only.
    manager->RegisterResource("gems");
    manager->RegisterResource("coins");
    auto* host = Engine::GameObject::Create("Gems");
    host->SetActive(false);
    auto* text = host->AddComponent<Engine::Text>();
    auto* widget = host->AddComponent<ResourcesWidget>();
    widget->m_currentValue = text;
    widget->m_resource = "gems";
    widget->m_resourcePrefix = "<";
    widget->m_resourceSuffix = ">";
    host->SetActive(true);
    EXPECT_EQ(text->text(), "<0>");

    manager->Add("gems", 100);
    // Amounts are kept as decimal text under Resource_ plus the id. The store has the new amount
    // at once, while the widget still has to count up to it.
    EXPECT_EQ(Prefs().GetString("Resource_gems"), "100");
    std::vector<std::int64_t> counted;
    // Each frame adds a quarter of the remainder, rounded down: 100 / 4 = 25, then 75 / 4 = 18
    // gives 43, then 57 / 4 = 14 gives 57. With fewer than 4 left the rounded quarter would be 0
    // and the count would stall, so a step is at least 1; the last difference below checks this.
    for (int i = 0; i < 60 && widget->ShownValue() != 100; ++i) {
        Step(1, 0.03f);
        counted.push_back(widget->ShownValue());
    }
    ASSERT_GE(counted.size(), 4u);
    EXPECT_EQ((std::vector<std::int64_t>(counted.begin(), counted.begin() + 3)),
              (std::vector<std::int64_t>{25, 43, 57}));
    EXPECT_EQ(counted.back(), 100);
    EXPECT_EQ(counted[counted.size() - 1] - counted[counted.size() - 2], 1) << "ends in steps of 1";

    // A purchase is all or nothing: 101 against a balance of 100 is refused and leaves the stored
    // amount as it was, while 60 is taken and leaves 40.
    EXPECT_FALSE(manager->Purchase("gems", 101));
    EXPECT_EQ(Prefs().GetString("Resource_gems"), "100");
    EXPECT_TRUE(manager->Purchase("gems", 60));
    EXPECT_EQ(manager->GetResource("gems"), 40);
    manager->Add("coins", 5000);  // another id: the widget stays where it is
    // These frames check two things together: the widget counts down from 100 to 40, and the 5000
    // coins do not pull it upwards.
    Step(200, 0.03f);
    EXPECT_EQ(widget->ShownValue(), 40) << "counted down to the reduced amount";
    manager->OverrideValue("gems", 1234567);
    // Steps in proportion to the gap let the count cross more than a million within 400 frames.
    // The text also shows that thousands are grouped with commas.
    Step(400, 0.03f);
    EXPECT_EQ(text->text(), "<1,234,567>");
}

TEST_F(MetaWidgetsTest, AStoredResourceThatIsNotANumberReadsAsZeroWithAWarning) {
    // The text begins with digits on purpose: a parser that stops at the first bad character would
    // return 12, but the whole value has to be a number. Silver is the valid counterpart and must
    // cause no warning for gold's sake.
    Prefs().SetString("Resource_gold", "12abc");
    Prefs().SetString("Resource_silver", "77");
    TestSupport::LogCapture log;
    ResourcesManager* manager = ResourcesManager::Instance();
    manager->RegisterResource("gold");
    manager->RegisterResource("silver");
    EXPECT_EQ(manager->GetResource("gold"), 0);
    EXPECT_EQ(manager->GetResource("silver"), 77);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Resource_gold"), 1);
    // A second registration only warns; the amount already loaded must not be reset or changed.
    manager->RegisterResource("silver");
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "already registered"), 1);
    EXPECT_EQ(manager->GetResource("silver"), 77);
}

// The pointers belong to the current world and die with it, so a new set is made after each
// Restart.
struct GameOver {
    ScoreWidget* widget;
    Engine::Text *score, *best, *session;
    Engine::GameObject *bestTag, *dailyTag, *hideOnBest, *hideOnSessionBest;
};

GameOver MakeGameOverWidget() {
    GameOver g{};
    auto* host = Engine::GameObject::Create("GameOver");
    host->SetActive(false);
    g.widget = host->AddComponent<ScoreWidget>();
    // This choice makes the widget close the finished game once it starts: it compares the score
    // with the records, updates them and leaves the running score at 0. The scores must therefore
    // be in place before the widget is built.
    g.widget->m_where = ScoreWidget::TYPE::GAMEOVER;
    auto text = [&](const char* name) {
        return Engine::GameObject::Create(name, host->transform())->AddComponent<Engine::Text>();
    };
    g.score = text("Score");
    g.best = text("Best");
    g.session = text("Session");
    g.widget->m_score = g.score;
    g.widget->m_bestScore = g.best;
    g.widget->m_sessionBestScore = g.session;
    g.widget->m_suffix = " pts";
    g.bestTag = Engine::GameObject::Create("BestTag", host->transform());
    g.dailyTag = Engine::GameObject::Create("DailyTag", host->transform());
    g.hideOnBest = Engine::GameObject::Create("HideOnBest", host->transform());
    g.hideOnSessionBest = Engine::GameObject::Create("HideOnSessionBest", host->transform());
    g.widget->m_bestTag = g.bestTag;
    g.widget->m_dailyBestTag = g.dailyTag;
    // These two lists work opposite to the tags: their objects start visible and are switched off
    // when the matching record is made.
    g.widget->m_toDisableOnBest.emplace_back(g.hideOnBest);
    g.widget->m_toDisableOnSessionBest.emplace_back(g.hideOnSessionBest);
    host->SetActive(true);
    return g;
}

TEST_F(MetaWidgetsTest, TheGameOverWidgetMarksRecordsAndSavesTheBestPerPlacement) {
    struct Row {
        int best, sessionBest, score;
        bool bestTag, dailyTag, hideOnBest, hideOnSessionBest;
        int bestAfter, sessionAfter;
    };
    // A score of 40 beats the session's 30 but not the best of 50, so only the daily tag shows. 60
    // beats both, and then the best tag replaces the daily one while both hide lists are switched
    // off. 20 beats neither, so nothing changes.
    const std::vector<Row> rows = {
        {50, 30, 40, false, true, true, false, 50, 40},
        {50, 30, 60, true, false, false, false, 60, 60},
        {50, 45, 20, false, false, true, true, 50, 45},
    };
    for (const Row& row : rows) {
        Restart();
        // The key is bestScore followed by the placement name. This exact spelling is what the
        // manager reads for its DEFAULT placement, so it has to match character for character.
        Prefs().SetInt("bestScoreDetaulf", row.best);
        ScoreManager* manager = ScoreManager::Instance();
        manager->SetScore(row.sessionBest);
        manager->UpdateScores();  // an earlier game of this run
        Prefs().SetInt("bestScoreDetaulf", row.best);
        // Switching away and back makes the manager read the best score from the preferences
        // again, after the line above has written it. The session best survives the round trip:
        // the last row still expects 45.
        manager->ChangePlacement("other");
        manager->ChangePlacement(ScoreManager::DEFAULT);
        manager->AddScore(row.score);
        GameOver g = MakeGameOverWidget();
        Step();
        const std::string at = "score " + std::to_string(row.score);
        EXPECT_EQ(g.bestTag->activeSelf(), row.bestTag) << at;
        EXPECT_EQ(g.dailyTag->activeSelf(), row.dailyTag) << at;
        EXPECT_EQ(g.hideOnBest->activeSelf(), row.hideOnBest) << at;
        EXPECT_EQ(g.hideOnSessionBest->activeSelf(), row.hideOnSessionBest) << at;
        EXPECT_EQ(g.score->text(), std::to_string(row.score) + " pts") << at;
        EXPECT_EQ(g.best->text(), std::to_string(row.best) + " pts") << "as read before the update";
        // The manager already holds the new record here, although the label checked above still
        // shows the old one: in the second row it is 60 against a text of 50.
        EXPECT_EQ(manager->BestScore(), row.bestAfter) << at;
        EXPECT_EQ(manager->BestSessionScore(), row.sessionAfter) << at;
        EXPECT_EQ(Prefs().GetInt("bestScoreDetaulf", -1), row.bestAfter) << at;
        EXPECT_EQ(manager->Score(), 0);
    }
}

TEST_F(MetaWidgetsTest, ANewPlacementShowsZeroUntilAGameOfItEndsAndADamagedBestReadsZero) {
    Prefs().SetInt("bestScoreDetaulf", 70);
    Prefs().SetString("bestScoreBroken", "lots");
    ScoreManager* manager = ScoreManager::Instance();
    auto* host = Engine::GameObject::Create("Game");
    host->SetActive(false);
    auto* widget = host->AddComponent<ScoreWidget>();
    // In this mode the widget follows the running game: score and placement changes reach the
    // texts immediately, which is why the checks after the first Step need no further frames.
    widget->m_where = ScoreWidget::TYPE::GAME;
    auto* score = Engine::GameObject::Create("S", host->transform())->AddComponent<Engine::Text>();
    auto* best = Engine::GameObject::Create("B", host->transform())->AddComponent<Engine::Text>();
    widget->m_score = score;
    widget->m_bestScore = best;
    host->SetActive(true);
    Step();
    EXPECT_EQ(best->text(), "70");
    manager->AddScore(12);
    EXPECT_EQ(score->text(), "12");

    // A placement without a stored best starts at 0, and the 12 points of the unfinished game are
    // not carried over. The best of the DEFAULT placement stays readable through GetBestScore.
    manager->ChangePlacement("Hard");
    EXPECT_EQ(best->text(), "0");
    EXPECT_EQ(score->text(), "0");
    EXPECT_EQ(manager->GetBestScore(std::string(ScoreManager::DEFAULT)), 70);
    manager->AddScore(9);
    // Adding points alone does not make a record; UpdateScores ends the game and writes the 9
    // under the key of the current placement.
    manager->UpdateScores();
    EXPECT_EQ(manager->GetBestScore(std::string("Hard")), 9);
    EXPECT_EQ(Prefs().GetInt("bestScoreHard", -1), 9);

    TestSupport::LogCapture log;
    // The damaged text is met only when its placement is selected, so the capture opened just
    // before sees exactly this one warning.
    manager->ChangePlacement("Broken");
    EXPECT_EQ(manager->BestScore(), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "bestScoreBroken"), 1);
}

TEST_F(MetaWidgetsTest, TheSoundToggleFollowsTheMusicStateAndSwitchesBoth) {
    auto* audioInterface =
        Engine::GameObject::Create("AudioInterface")->AddComponent<ProjectAudioInterface>();
    audioInterface->m_audioMixer.path = "Audio/GameMixer.mixer.json";
    audioInterface->m_audioSoundList = "Audio/GameSoundList";
    m_audio = std::make_unique<TNAudio::AudioManager>();
    m_audio->Initialise(audioInterface);
    TNCore::Revovavo::Instance().InitialiseAudioRevovavo(m_audio.get());
    auto* audio = TNCore::Revovavo::Instance().Audio();
    // The two settings differ on purpose. The toggle must show On although effects are off, which
    // proves that it follows the music alone.
    audio->SetMusicEnabled(true);
    audio->SetSFXEnabled(false);

    auto* host = Engine::GameObject::Create("Toggle");
    host->SetActive(false);
    auto* toggle = host->AddComponent<SoundToggleWidget>();
    auto* on = Engine::GameObject::Create("On", host->transform());
    auto* off = Engine::GameObject::Create("Off", host->transform());
    toggle->m_on = on;
    toggle->m_off = off;
    host->SetActive(true);
    Step();
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());

    // A press applies the opposite of the music state to both settings. Flipping each one
    // separately would have turned the effects on here, and the two would never come together.
    toggle->OnMusicTooglePressed();
    EXPECT_FALSE(audio->GetMusicEnabled());
    EXPECT_FALSE(audio->GetSFXEnabled());
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    toggle->OnMusicTooglePressed();
    EXPECT_TRUE(audio->GetMusicEnabled());
    EXPECT_TRUE(audio->GetSFXEnabled());
    EXPECT_TRUE(on->activeSelf());
}

// Counts the notifications, so the test can tell a real lookup from a call that was skipped.
class CountingDelegate : public UITextLookup::IDelegate {
public:
    void OnTextLocalised() override { ++calls; }
    int calls = 0;
};

TEST_F(MetaWidgetsTest, TheTextLookupShowsTheLocalisedTextAndLooksEachNewKeyUpOnce) {
    TestSupport::CallJournal calls;
    TestSupport::TextManagerDouble texts{&calls};
    texts.texts = {{"Generic.GameName", "Vantro 3D"}};
    TNCore::Revovavo::Instance().InitialiseLocalisationRevovavo(&texts);
    auto* host = Engine::GameObject::Create("Label");
    host->SetActive(false);
    auto* text = host->AddComponent<Engine::Text>();
    auto* lookup = host->AddComponent<UITextLookup>();
    lookup->m_stringKey = "Generic.GameName";
    host->SetActive(true);
    EXPECT_EQ(text->text(), "Vantro 3D");

    CountingDelegate delegate;
    lookup->SetDelegate(&delegate);
    lookup->SetText("Missing.Key");
    // A key without an entry shows this marker text and still counts as a lookup, so the delegate
    // is told as well.
    EXPECT_EQ(text->text(), "-KEY NOT FOUND-");
    EXPECT_EQ(delegate.calls, 1);
    // Overwriting the label by hand makes a repeated lookup visible: had the second SetText looked
    // the same key up again, the marker would have replaced this text.
    text->SetText("changed");
    lookup->SetText("Missing.Key");  // the same key: not looked up again
    EXPECT_EQ(text->text(), "changed");
    EXPECT_EQ(delegate.calls, 1);
    lookup->SetText("Generic.GameName");
    EXPECT_EQ(text->text(), "Vantro 3D");
    EXPECT_EQ(delegate.calls, 2);
}

TEST_F(MetaWidgetsTest, TheStaticTableHasOneRowPerPlayerInRankingOrderFromItsTemplate) {
    Engine::Assets::SetRoot(Engine::Assets::DefaultRoot());
    // The players are created out of order, so rows that merely followed creation would read low,
    // high, mid and fail.
    for (auto [name, points] : {std::pair{"low", 1}, std::pair{"high", 9}, std::pair{"mid", 5}}) {
        auto* player = Engine::GameObject::Create(name)->AddComponent<RankedPlayer>();
        player->Init(name, false);
        player->SetPoints(points);
    }
    // The table builds its rows from the ranking, so the order has to be settled before the table
    // is activated.
    Step();  // sorted at the end of the frame
    Engine::GameObject* prototype = Engine::Resources::LoadTemplate("Widgets/RankingCell");
    ASSERT_NE(prototype, nullptr);
    auto* host = Engine::GameObject::Create("Table");
    host->SetActive(false);
    auto* table = host->AddComponent<RankingWidget>();
    // The model is an inactive copy under the table object, not under the layout, so it is neither
    // shown nor counted among the three rows below.
    Engine::GameObject* model = Engine::Instantiate(prototype, host->transform());
    model->SetActive(false);
    table->m_cellModel = model->GetComponent<RankingCell>();
    auto* rows = Engine::GameObject::Create("Rows", host->transform());
    table->m_layout = rows->AddComponent<Engine::VerticalLayoutGroup>();
    host->SetActive(true);
    Step();
    // This has to be an assertion that stops the test, because the loop below reaches for three
    // children and uses their cells without a check.
    ASSERT_EQ(rows->ChildCount(), 3);
    const std::vector<std::string> want = {"high", "mid", "low"};
    for (int i = 0; i < 3; ++i) {
        auto* cell = rows->ChildAt(i)->GetComponent<RankingCell>();
        EXPECT_EQ(cell->m_nameText->text(), want[i]);
        EXPECT_EQ(cell->m_positionText->text(), std::to_string(i + 1));
    }
}

}  // namespace
