/*
 * Builds, for each test, a game core over a temporary folder: a preferences file, the save manager
 * on top of it, a canvas and empty settings groups, all handed to the Revovavo singleton. SetUp
 * works from the bottom up, because the save manager needs the address of the preferences and
 * Revovavo needs the finished store and settings. Tests then fill the settings through the
 * reference accessors and advance frames with Step, while the doubles share one call journal.
 * TearDown takes the world down while the other members are still alive.
 */
#pragma once
// A world with the real save store and a settings document whose meta-game groups the test
// fills: the ground of the cosmetics, progress-reward and prize-box tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Revovavo.h"
#include "core/SaveData/SaveDataManager.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "screens/ProjectSaveDataInterface.h"
#include "settings/CosmeticSettings.h"
#include "settings/GameSettings.h"
#include "settings/GameplaySettings.h"
#include "settings/PrizeBoxSettings.h"
#include "settings/ProgressRewardSettings.h"
#include "support/ServiceDoubles.h"
#include "support/TempFolder.h"
#include "support/TestContext.h"

namespace TestSupport {

class MetaGameTest : public ::testing::Test {
protected:
    using GS = TNGameSettings::GameSettings;

    void SetUp() override {
        m_world = std::make_unique<Engine::World>();
        m_preferences = std::make_unique<Engine::Preferences>(m_data / "prefs.sqlite");
        m_store =
            std::make_unique<TNCore::SaveData::SaveDataManager>("1.0.0.1", m_preferences.get());
        m_store->Initialise(&m_saveInterface);
        m_coreUI.canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
        TNCore::Revovavo::Instance().InitialiseCoreRevovavo(m_store.get(), nullptr, nullptr,
                                                            nullptr, &m_coreUI, nullptr);
        // The accessors dereference without a check, so the settings and then their
        // gameplaySettings must exist before Gameplay() is first called below.
        m_settings.settings = std::make_shared<GS>();
        m_settings.settings->gameplaySettings = std::make_shared<GS::GameplaySettings>();
        Gameplay().cosmeticSettings = std::make_shared<GS::CosmeticSettings>();
        Gameplay().prizeBoxSettings = std::make_shared<GS::PrizeBoxSettings>();
        Gameplay().progressRewardSettings = std::make_shared<GS::ProgressRewardSettings>();
        TNCore::Revovavo::Instance().InitialiseGameSettingsRevovavo(&m_settings);
        TNCore::Revovavo::Instance().InitialiseAnalyticsRevovavo(&m_analytics, nullptr);
    }
    void TearDown() override { ShutDown(m_world); }

    GS::GameplaySettings& Gameplay() { return *m_settings.settings->gameplaySettings; }
    GS::PrizeBoxSettings& Prize() { return *Gameplay().prizeBoxSettings; }
    GS::ProgressRewardSettings& Progress() { return *Gameplay().progressRewardSettings; }
    /// The remote order as (id, order) pairs.
    void SetOrder(const std::vector<std::pair<std::string, int>>& order) {
        std::vector<std::shared_ptr<GS::CosmeticSettings::OrderableClientID>> list;
        for (const auto& [id, at] : order) {
            auto entry = std::make_shared<GS::CosmeticSettings::OrderableClientID>();
            entry->clientID = id;
            entry->order = at;
            list.push_back(entry);
        }
        Gameplay().cosmeticSettings->cosmeticOrder = list;
    }
    // Returns the ids in list sequence without sorting by the order field, so a test sees how the
    // list itself was left. The list and each clientID are dereferenced unchecked: call it only
    // once an order has been set.
    std::vector<std::string> StoredOrder() {
        std::vector<std::string> ids;
        for (const auto& entry : *Gameplay().cosmeticSettings->cosmeticOrder)
            ids.push_back(*entry->clientID);
        return ids;
    }
    void Step(int frames = 1, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) m_world->Tick(dt);
    }

    // Declaration order matters, as members are destroyed in reverse: the store goes before the
    // preferences it points to, the preferences before the folder that holds their file, and the
    // doubles before the journal whose address they were given.
    TempFolder m_data;
    CallJournal m_calls;
    std::unique_ptr<Engine::World> m_world;
    ProjectSaveDataInterface m_saveInterface;
    std::unique_ptr<Engine::Preferences> m_preferences;
    std::unique_ptr<TNCore::SaveData::SaveDataManager> m_store;
    CoreUIDouble m_coreUI{&m_calls};
    GameSettingsManagerDouble m_settings{&m_calls};
    AnalyticsHandlerDouble m_analytics{&m_calls};
};

}  // namespace TestSupport
