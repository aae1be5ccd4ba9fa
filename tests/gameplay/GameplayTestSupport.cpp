/*
 * Builds and takes down the surroundings of a gameplay test, and makes the settings and backend
 * documents that tests feed into it. SetUp puts the real save and stats managers into the service
 * locator beside doubles of other services; these work on raw pointers, so the fixture must keep
 * the objects alive until the world is shut down. JSON text goes through one decoding helper,
 * which turns bad text into a test failure. The doubles write into a shared journal, which the
 * call counter searches.
 */
#include "GameplayTestSupport.h"

#include "core/JSON.h"
#include "core/Revovavo.h"
#include "engine/io/Assets.h"
#include "engine/scene/Scene.h"
#include "gameplay/Levels/GameRequests.h"
#include "settings/GameSettings.h"
#include "support/SourcePaths.h"
#include "support/TestContext.h"

namespace GameplayTest {

namespace {
TNCore::Utils::JsonTable Table(std::string_view json) {
    // Bad text is a non-fatal failure and gives an empty table, so the caller carries on without
    // following a null pointer.
    bool ok = false;
    TNCore::Utils::JsonValue value = JSON::JsonDecode(json, ok);
    EXPECT_TRUE(ok && value.IsTable()) << json;
    return value.IsTable() ? *value.GetTable() : TNCore::Utils::JsonTable();
}
}  // namespace

void GameplayFixture::SetUp() {
    // A failure here ends SetUp, and gtest then skips the test body but still runs TearDown.
    ASSERT_TRUE(
        Engine::Assets::SetRoot(TestSupport::SourceRoot() / "tests" / "gameplay" / "assets"));
    m_world = std::make_unique<Engine::World>();

    // Each manager gets a raw pointer to the one before: the store to the preferences, the stats
    // to the store. This fixes the order of creation.
    m_prefs = std::make_unique<Engine::Preferences>(m_dir / "prefs.sqlite");
    m_store = std::make_unique<TNCore::SaveData::SaveDataManager>("1.0.0", m_prefs.get());
    m_store->Initialise(&m_saveInterface);
    m_stats = std::make_unique<TNCore::Stats::UseStatsManager>("1.0.0");
    m_stats->Initialise(m_store.get());
    auto& locator = TNCore::Revovavo::Instance();
    locator.InitialiseCoreRevovavo(m_store.get(), m_stats.get(), nullptr, nullptr, nullptr,
                                   nullptr);
    locator.InitialiseServerRevovavo(&m_backend, nullptr);
    // An empty settings document, so that code under test finds one even when a test never calls
    // UseSettings.
    m_settings.settings = std::make_shared<TNGameSettings::GameSettings>();
    locator.InitialiseGameSettingsRevovavo(&m_settings);
    locator.InitialiseAnalyticsRevovavo(&m_analytics, &m_analyticsManager);
    locator.InitialiseAudioRevovavo(&m_audio);
    Engine::GameObject* adsHost = Engine::GameObject::Create("AdsManager");
    // Keeps the host through later scene loads; otherwise m_ads and the locator would point to a
    // destroyed component.
    Engine::SceneManager::DontDestroyOnLoad(adsHost);
    m_ads = adsHost->AddComponent<TestSupport::AdsManagerDouble>();
    m_ads->SetJournal(&m_calls);
    locator.InitialiseAdsRevovavo(m_ads);
    Engine::GameObject* hapticsHost = Engine::GameObject::Create("HapticsManager");
    Engine::SceneManager::DontDestroyOnLoad(hapticsHost);
    auto* haptics = hapticsHost->AddComponent<TestSupport::HapticsManagerDouble>();
    haptics->SetJournal(&m_calls);
    locator.InitialiseHapticsRevovavo(haptics);
}

void GameplayFixture::TearDown() {
    // The world goes first, while the services its objects may use still exist. The managers
    // follow in reverse order of creation, since each one points to the next.
    TestSupport::ShutDown(m_world);
    m_stats.reset();
    m_store.reset();
    m_prefs.reset();
}

void GameplayFixture::Step(int frames, float delta) {
    for (int i = 0; i < frames; ++i) m_world->Tick(delta);
}

void GameplayFixture::UseSettings(std::string_view json) {
    auto settings = std::make_shared<TNGameSettings::GameSettings>();
    const TNServer::RecordResult parsed = settings->ParseResponse(Table(json), true);
    // On a parse failure this returns before the assignment, so the earlier settings stay in
    // force. It leaves only this helper; the calling test runs on.
    ASSERT_TRUE(parsed) << parsed.Describe();
    m_settings.settings = settings;
}

void GameplayFixture::LoadNow(const std::string& scene) {
    ASSERT_NE(Engine::SceneManager::LoadSceneNow(scene), nullptr) << scene;
}

std::vector<std::string> GameplayFixture::LoadedScenes() const {
    std::vector<std::string> names;
    for (int i = 0; i < Engine::SceneManager::SceneCount(); ++i)
        names.push_back(Engine::SceneManager::GetSceneAt(i)->name());
    return names;
}

int GameplayFixture::CountScenes(const std::string& name) const {
    int n = 0;
    // A scene loaded twice counts as 2.
    for (const std::string& loaded : LoadedScenes()) n += loaded == name ? 1 : 0;
    return n;
}

int GameplayFixture::Calls(const std::string& text) const {
    int n = 0;
    // Counts journal entries, not occurrences: an entry holding the text twice adds 1, and an
    // empty text matches every entry.
    for (const std::string& call : m_calls) n += call.find(text) != std::string::npos ? 1 : 0;
    return n;
}

std::shared_ptr<TNServer::ServerObjectDocument> LevelDocument(const std::string& id,
                                                              std::string_view json) {
    auto document = std::make_shared<GameRequests::Level>();
    TNCore::Utils::JsonTable table = Table(json);
    // The header fields are set after decoding, so a test's JSON needs to hold only the level's
    // body.
    table.Set("object_id", id);
    table.Set("object_type", GameRequests::Level::OBJECT_TYPE);
    // Parsed lazily, as the backend client keeps documents: only the header now.
    EXPECT_TRUE(document->ParseResponse(table, false));
    return document;
}

std::shared_ptr<TNServer::ServerObjectDocument> OrderDocument(const std::vector<std::string>& ids) {
    auto document = std::make_shared<GameRequests::LevelOrder>();
    std::string json =
        "{\"object_id\": \"order\", \"object_type\": \"level_order\", \"ordered_level_ids\": [";
    // Only the ids after the first get a comma: a and b become "a", "b", and no ids leave an empty
    // array. The ids are pasted in unescaped, so they must not contain quotes or backslashes.
    for (std::size_t i = 0; i < ids.size(); ++i) json += (i ? ", \"" : "\"") + ids[i] + "\"";
    json += "]}";
    EXPECT_TRUE(document->ParseResponse(Table(json), false));
    return document;
}

}  // namespace GameplayTest
