/*
 * Gives each ads test its own set of services: preferences, a save store and usage statistics over
 * a data folder, with analytics and provider calls kept as text in vectors. SetUp builds the
 * storage first, since SetBoots reads the store and registers it with the locator beside the
 * recorders. The installed factory hands a ScriptedProvider to a manager made later, so settings
 * that name providers have to be in place before that manager is initialised.
 */
#include "AdsFixture.h"

#include "core/JSON.h"
#include "core/Locator/CoreAccess.h"
#include "engine/scene/GameObject.h"
#include "monetisation/Analytics/BaseSchema.h"
#include "settings/GameSettings.h"

namespace AdsTests {

void EventRecorder::SendEvent(const std::string& name, const std::vector<Param>& parameters) {
    std::string line = name + "{";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const auto* text = parameters[i].value.GetString();
        line += (i ? "," : "") + parameters[i].name + "=" + (text ? *text : std::string("?"));
    }
    events.push_back(line + "}");
}

int EventRecorder::Count(const std::string& prefix) const {
    int n = 0;
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test without a scan of the whole text.
    for (const auto& e : events) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

void RecordRecorder::AddInstantEvent(std::shared_ptr<TNAnalytics::BaseSchema> schema) {
    records.push_back(schema ? schema->EventName() : "none");
}

int ScriptedProvider::Calls(const std::string& call) const {
    int n = 0;
    if (m_journal)
        for (const auto& e : *m_journal) n += e == call ? 1 : 0;
    return n;
}

void AdsFixture::SetUp() {
    m_world = std::make_unique<Engine::World>();
    m_prefs = std::make_unique<Engine::Preferences>(m_data.Path() / "prefs.sqlite");
    m_store = std::make_unique<TNCore::SaveData::SaveDataManager>("1.0", m_prefs.get());
    m_store->Initialise(nullptr);
    SetBoots(2);
    UseSettings("{}");
    TNAds::Ads::AdsManager::SetProviderFactoryForTesting(
        [this](const std::string& name) -> std::unique_ptr<TNAds::Ads::AdsProviderBase> {
            if (name != "IronSource") return nullptr;
            auto provider = std::make_unique<ScriptedProvider>(&m_journal);
            // The raw pointer lets the test steer the provider. Ownership goes to the caller of
            // the factory, so the pointer is good only while that owner lives.
            m_providers.push_back(provider.get());
            return provider;
        });
}

void AdsFixture::TearDown() {
    // The world goes before the services its components may use. Statistics, store and preferences
    // then go in reverse order of creation, as each was given a pointer to the next.
    TestSupport::ShutDown(m_world);
    m_stats.reset();
    m_store.reset();
    m_prefs.reset();
}

void AdsFixture::UseSettings(const std::string& groupsJson) {
    bool ok = false;
    TNCore::Utils::JsonValue groups = JSON::JsonDecode(groupsJson, ok);
    // A failed assertion leaves only this method, and the former settings stay in place.
    ASSERT_TRUE(ok && groups.IsTable()) << groupsJson;
    TNCore::Utils::JsonTable document = *groups.GetTable();
    auto settings = std::make_shared<TNGameSettings::GameSettings>();
    const TNServer::RecordResult result = settings->ParseResponse(document, true);
    ASSERT_TRUE(result) << result.Describe();
    m_settings.settings = settings;
}

void AdsFixture::SetBoots(int boots) {
    // The statistics count this start as one more boot.
    m_store->SetInt("stats_boot_count", "", boots - 1);
    // The count is taken up by a new object: for boots = 2 the store holds 1 and this start makes
    // it 2.
    m_stats = std::make_unique<TNCore::Stats::UseStatsManager>("1.0");
    m_stats->Initialise(m_store.get());
    EXPECT_EQ(m_stats->GetNumberOfBoots(), boots);

    // Services are registered once: a new start registers all of them again.
    auto& locator = TNCore::Revovavo::Instance();
    locator.Reset();
    locator.InitialiseCoreRevovavo(m_store.get(), m_stats.get(), nullptr, nullptr, nullptr,
                                   nullptr);
    locator.InitialiseGameSettingsRevovavo(&m_settings);
    locator.InitialiseAnalyticsRevovavo(&m_events, &m_records);
}

TNAds::Ads::AdsManager* AdsFixture::MakeManager() {
    Engine::GameObject* host = Engine::GameObject::Create("AdsManager");
    m_manager = host->AddComponent<TNAds::Ads::AdsManager>();
    m_manager->Initialise(nullptr);
    return m_manager;
}

void AdsFixture::Run(float seconds, int frames) {
    for (int i = 0; i < frames; ++i) m_world->Tick(seconds);
}

int AdsFixture::Journaled(const std::string& entry) const {
    int n = 0;
    for (const auto& e : m_journal) n += e == entry ? 1 : 0;
    return n;
}

}  // namespace AdsTests
