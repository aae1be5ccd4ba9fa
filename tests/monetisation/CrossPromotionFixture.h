/*
 * Builds house-ad answers and runs a manager and display on them. Tests describe ads and locations
 * with AdSpec and LocationSpec, Answer turns them into a response, and Deliver hands that to the
 * manager. SetUp prepares the world, settings, canvas and templates, then calls Restart, which
 * creates the store, manager and display and links them in the locator. A test can call Restart
 * again to play a later launch: settings, canvas, log and clock carry over, but pointers into the
 * old manager or display do not.
 */
#pragma once
// What the cross-promotion tests share: a data folder, a world on the game's assets, the save
// store and settings behind the locator, a canvas for pop-ups and banners, the platform fakes,
// a fake clock, and builders of house-ad answers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/Documents/CrossPromotionDocuments.h"
#include "backend/ResponseObjectHandler.h"
#include "core/JSON.h"
#include "core/Revovavo.h"
#include "core/SaveData/SaveDataManager.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "monetisation/CrossPromotion/CrossPromotionDisplay.h"
#include "monetisation/CrossPromotion/CrossPromotionInterface.h"
#include "monetisation/CrossPromotion/CrossPromotionManager.h"
#include "settings/GameSettings.h"
#include "support/FakeClock.h"
#include "support/ServiceDoubles.h"
#include "support/SourcePaths.h"
#include "support/TestContext.h"
#include "support/platform/FakePlatform.h"

namespace CrossPromotionTests {

/// One house ad of an answer.
struct AdSpec {
    // Trailing arguments can be left out, so {"a", "loc", "Sister game"} is an active ad without a
    // video and with a timer of one second. The action and backup image addresses are not
    // parameters and are set on the object afterwards.
    AdSpec(std::string id_, std::string locationId_, std::string name_, std::string videoUrl_ = "",
           int loopCount_ = 0, std::string status_ = "active", std::int64_t timer_ = 1000)
        : id(std::move(id_)),
          locationId(std::move(locationId_)),
          name(std::move(name_)),
          videoUrl(std::move(videoUrl_)),
          loopCount(loopCount_),
          status(std::move(status_)),
          timer(timer_) {}
    std::string id;
    std::string locationId;
    std::string name;
    std::string videoUrl;
    int loopCount = 0;
    std::string status = "active";
    std::int64_t timer = 1000;
    std::string actionUrl = "https://store.example/sister";
    std::string backupImageUrl;
};

/// One location record of an answer; `custom` is the JSON text of "custom_settings".
struct LocationSpec {
    // The default "{}" decodes to an empty table, so such a location has no custom settings. Note
    // that mute is on unless a test turns it off.
    LocationSpec(std::string id_, std::string name_, std::string custom_ = "{}",
                 bool showAds_ = true, bool dailyReset_ = false, bool mute_ = true)
        : id(std::move(id_)),
          name(std::move(name_)),
          custom(std::move(custom_)),
          showAds(showAds_),
          dailyReset(dailyReset_),
          mute(mute_) {}
    std::string id;
    std::string name;
    std::string custom;
    bool showAds;
    bool dailyReset;
    bool mute;
};

// Ads go in as hits and locations as helper objects. An ad is tied to its location by id, not by
// name: the ad's locationId "loc" has to match a LocationSpec such as {"loc", "Interstitial"}.
inline std::shared_ptr<TNServer::ResponseObjectHandler> Answer(
    const std::vector<AdSpec>& ads, const std::vector<LocationSpec>& locations) {
    auto answer = std::make_shared<TNServer::ResponseObjectHandler>();
    for (const AdSpec& a : ads) {
        auto ad = std::make_shared<TNServer::Requests::CrossPromotionAd>();
        ad->objectID = a.id;
        ad->objectType = "cross_promotion_ad";
        ad->locationId = a.locationId;
        ad->name = a.name;
        ad->videoUrl = a.videoUrl;
        ad->loopCount = a.loopCount;
        ad->status = a.status;
        ad->timer = a.timer;
        ad->actionUrl = a.actionUrl;
        ad->backupImageUrl = a.backupImageUrl;
        answer->AddHit(ad);
    }
    for (const LocationSpec& l : locations) {
        auto record = std::make_shared<TNServer::Requests::CrossPromotionLocationInfo>();
        record->objectID = l.id;
        record->objectType = "cross_promotion_location";
        record->name = l.name;
        record->showAds = l.showAds;
        record->dailyReset = l.dailyReset;
        record->mute = l.mute;
        auto custom = JSON::JsonDecode(l.custom);
        // Text that does not decode to a table leaves the record's custom settings at their
        // default. The table pointer reaches into `custom`, so the content is copied out while
        // that value is still alive.
        if (const auto* table = custom.GetTable()) record->customSettings = *table;
        answer->AddHelperObject(record);
    }
    return answer;
}

class CrossPromotionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink is installed first so that messages from the rest of the set-up are kept too.
        // The previous one is saved for TearDown, because this lambda points at the fixture and
        // must not outlive it.
        m_previousSink =
            Engine::Log::SetSink([this](Engine::LogLevel level, const std::string& line) {
                m_log.emplace_back(level, line);
            });
        // The asset root has to be set before the templates below are loaded by name.
        ASSERT_TRUE(Engine::Assets::SetRoot(TestSupport::SourceRoot() / "assets"));
        // The world comes before the canvas and interface objects, which are created without
        // naming one.
        m_world = std::make_unique<Engine::World>();
        m_settingsManager.settings = std::make_shared<TNGameSettings::GameSettings>();
        m_settingsManager.settings->crossPromotionSettings =
            std::make_shared<TNGameSettings::CrossPromotionSettings>();
        m_canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
        m_coreUI.canvas = m_canvas;
        m_interface = Engine::GameObject::Create("CrossPromotionInterface")
                          ->AddComponent<TNCrossPromotion::CrossPromotionInterface>();
        m_interface->m_interstitialTemplate =
            Engine::Resources::LoadTemplate("Popups/CrossPromotionInterstitialPopup");
        m_interface->m_bannerTemplate =
            Engine::Resources::LoadTemplate("CrossPromotion/CrossPromotionBanner");
        m_interface->m_ambientTemplate =
            Engine::Resources::LoadTemplate("CrossPromotion/CrossPromotionAmbient");
        // Comes last because the display is initialised with the interface, which needs its
        // templates by then.
        Restart();
    }
    void TearDown() override {
        // The display goes before the manager, whose raw pointer it was given, and the locator is
        // cleared before the store it points to is destroyed. The log sink is put back at the very
        // end, so lines written while the world shuts down are still caught.
        m_display.reset();
        m_manager.reset();
        TNCore::Revovavo::Instance().Reset();
        m_store.reset();
        TestSupport::ShutDown(m_world);
        Engine::Log::SetSink(m_previousSink);
    }

    /// A new run of the game over the same stored values: new store, manager and display.
    void Restart() {
        m_display.reset();
        m_manager.reset();
        TNCore::Revovavo::Instance().Reset();
        // Saving before the store is replaced is what carries values over: the new store reads the
        // same default preferences. On the first call, from SetUp, there is no store yet and
        // nothing to save.
        if (m_store) m_store->Save();
        m_store = std::make_unique<TNCore::SaveData::SaveDataManager>(
            "1.0.0", &Engine::Preferences::Default());
        m_store->Initialise(nullptr);
        auto& locator = TNCore::Revovavo::Instance();
        locator.InitialiseCoreRevovavo(m_store.get(), nullptr, nullptr, nullptr, &m_coreUI,
                                       nullptr);
        locator.InitialiseGameSettingsRevovavo(&m_settingsManager);
        locator.InitialiseAnalyticsRevovavo(&m_analytics, nullptr);
        // Built once the store, settings and analytics are in the locator, so they can be found
        // from the manager's construction onwards.
        m_manager = std::make_unique<TNCrossPromotion::CrossPromotionManager>();
        m_display = std::make_unique<TNCrossPromotion::CrossPromotionDisplay>();
        // This initialises the display, not the manager. A test that needs the manager's start-up
        // work, such as the cache sweep, calls its Initialise itself.
        m_display->Initialise(m_interface, m_manager.get());
        locator.InitialiseCrossPromotionRevovavo(m_manager.get(), m_display.get());
    }
    // The settings object is made once in SetUp, so a value changed through this reference still
    // holds after Restart.
    TNGameSettings::CrossPromotionSettings& Settings() {
        return *m_settingsManager.settings->crossPromotionSettings;
    }
    void Deliver(const std::vector<AdSpec>& ads, const std::vector<LocationSpec>& locations) {
        // The response is a temporary that ends with this statement, though its ads and locations
        // are shared objects that can live on.
        m_manager->HandleCrossPromotionResponse(*Answer(ads, locations));
    }
    TNCrossPromotion::CrossPromotionLocation* Location(const std::string& name) {
        return m_manager->GetLocationSettings(name);
    }
    // Ticks the world but leaves the fake clock alone. Where stamps or expiry matter, the test has
    // to call m_clock.Advance as well.
    void Step(int frames = 1, float delta = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) m_world->Tick(delta);
    }
    // Matches part of a line at whatever log level. Lines pile up over the whole test, restarts
    // included, so clear m_log first when checking a single step.
    bool Logged(const std::string& part) const {
        for (const auto& [level, line] : m_log) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    void SetOnline(bool online) {
        m_platform.reachability->reachability = online ? Platform::Reachability::ViaLocalAreaNetwork
                                                       : Platform::Reachability::NotReachable;
    }

    // Members are destroyed in reverse order, so the data folder and the clock outlast the store
    // and managers declared further down.
    TestSupport::DataFolder m_data;
    TestSupport::FakeClock m_clock{1700000000000};
    PlatformFakes::FakePlatform m_platform;
    std::unique_ptr<Engine::World> m_world;
    // Declared ahead of the doubles below, which are constructed with its address.
    TestSupport::CallJournal m_calls;
    TestSupport::GameSettingsManagerDouble m_settingsManager{&m_calls};
    TestSupport::AnalyticsHandlerDouble m_analytics{&m_calls};
    TestSupport::CoreUIDouble m_coreUI{&m_calls};
    Engine::Canvas* m_canvas = nullptr;
    TNCrossPromotion::CrossPromotionInterface* m_interface = nullptr;
    std::unique_ptr<TNCore::SaveData::SaveDataManager> m_store;
    std::unique_ptr<TNCrossPromotion::CrossPromotionManager> m_manager;
    std::unique_ptr<TNCrossPromotion::CrossPromotionDisplay> m_display;
    std::vector<std::pair<Engine::LogLevel, std::string>> m_log;
    Engine::Log::Sink m_previousSink;
};

}  // namespace CrossPromotionTests
