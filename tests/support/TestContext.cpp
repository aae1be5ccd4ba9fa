/*
 * Puts process-wide state back to a known start through explicit lists of resets, and runs them
 * around every test. A listener registered during static initialisation calls ResetProcessState,
 * which runs ResetGameState and then restores the environment settings. ResetGameState in turn
 * uses ClearEventHubs, which ShutDown shares. A static that these lists do not reach, and that
 * does not register itself as a scene singleton, keeps its value from one test to the next.
 * UseDataFolder and DataFolder redirect storage during a test.
 */
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include "backend/Requests/PlayersRequest.h"
#include "backend/ServerEvents.h"
#include "backend/ServerObjectFactory.h"
#include "backend/ServerSettings.h"
#include "core/Bootstrap.h"
#include "core/Device/AppDelegateLoudspeaker.h"
#include "core/Device/DeviceSettings.h"
#include "core/Device/DeviceSettingsManager.h"
#include "core/Device/LocalPushNotification.h"
#include "core/Events/CoreEvents.h"
#include "core/Events/UIEvents.h"
#include "core/Revovavo.h"
#include "core/Utils/SceneSingleton.h"
#include "core/Utils/TimeUtils.h"
#include "core/Utils/WebImage.h"
#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/io/Check.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "gameplay/Cannon/Cannon.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Projectile/Bullet.h"
#include "gameplay/TouchArea.h"
#include "monetisation/Ads/AdEvents.h"
#include "monetisation/Ads/AdsCheckCanShow.h"
#include "monetisation/Ads/AdsManager.h"
#include "monetisation/Ads/AdsProviderBase.h"
#include "monetisation/CrossPromotion/CrossPromotionLocation.h"
#include "monetisation/Economy/MarketEvents.h"
#include "platform/Services.h"
#include "screens/Bank/SimpleBank.h"
#include "screens/Cosmetics/UnlockManager.h"
#include "screens/Debug/DebugPages.h"
#include "screens/Experience/Experience.h"
#include "screens/Names/RandomAINameManager.h"
#include "screens/PrizeBox/PopUpPrizeBox.h"
#include "screens/Progress/GameProgressManager.h"
#include "screens/ProgressReward/PopUpProgressReward.h"
#include "screens/ProgressReward/ProgressRewardManager.h"
#include "screens/Ranking/Ranking.h"
#include "screens/Resources/ResourcesManager.h"
#include "screens/Score/ScoreManager.h"
#include "screens/Screens/StartScreen.h"
#include "screens/Upgrades/OfflineEarningsPopUp.h"
#include "screens/Upgrades/UpgradeManager.h"
#include "settings/GameSettingsEvents.h"
#include "slicing/character/CharacterSlicerInitializer.h"
#include "slicing/game/SliceIdProvider.h"
#include "slicing/optional/ObjectSlicerInitializer.h"

namespace TestSupport {

namespace {

// Every class-level event hub.
void ClearEventHubs() {
    TNCore::Events::CoreEvents::ClearAllForTesting();
    TNCore::Events::UIEvents::ClearAllForTesting();
    TNCore::Utils::AppDelegateLoudspeaker::ClearAllForTesting();
    TNCore::Utils::DeviceSettings::RecievedCountryCode().Clear();
    TNCore::Utils::DeviceSettings::RecievedCountryCodeNetwork().Clear();
    TNAds::Ads::AdEvents::ClearAllForTesting();
    TNAds::Ads::AdsProviderBase::ClearAllForTesting();
    TNMarket::MarketEvents::ClearAllForTesting();
    TNServer::ServerEvents::NewPlayer.Clear();
    TNServer::ServerEvents::PlayableAdShown.Clear();
    TNGameSettings::GameSettingsEvents::GameSettingsUpdated.Clear();
    GameplayEvents::ClearAll();
    TNGameplay::TouchArea::Input.Clear();
    TNGameplay::GameProgressManager::LevelCompleted.Clear();
    TNGameplay::SimpleBank::MoneyValueChanged().Clear();
    TNGameplay::UnlockManager::ClearEvents();
    TNGameplay::ProgressRewardManager::ClearEvents();
    TNGameplay::PopUpPrizeBox::PopUpClosed().Clear();
    // The meta-game widgets' hubs and the process-wide ranking list.
    TNGameplay::ExperienceManager::XPChanged().Clear();
    TNGameplay::ExperienceManager::LevelUp().Clear();
    TNGameplay::Ranking::RankingChanged().Clear();
    // This empties the list itself, not just its subscribers. ShutDown calls this function too, so
    // rankings are gone after a world is shut down.
    TNGameplay::Ranking::Clear();
    TNGameplay::ResourcesManager::ResourceValueChanged().Clear();
    TNGameplay::ScoreManager::ScoreChanged().Clear();
    TNGameplay::ScoreManager::PlacementChanged().Clear();
    TNGameplay::UpgradeManager::UpgradeUpgraded().Clear();
    Engine::SceneManager::SceneLoaded().Clear();
    Engine::SceneManager::SceneUnloaded().Clear();
}

}  // namespace

void ResetGameState() {
    // The locator and the start-up sequence that fills it.
    TNCore::Revovavo::Instance().Reset();
    TNCore::Bootstrap::ResetForTesting();
    TNServer::ServerObjectFactory::ResetForTesting();

    // Every scene singleton ever used in this process (GameManager, ScenarioManager,
    // ScreenManager, GameProgressManager, InterstitialManager, MultiShotManager, SimpleBank,
    // RoutineHelper, the kit's accessors, the tests' own): they register themselves.
    TNCore::Utils::ResetAllSceneSingletonsForTesting();
    StartScreen::ResetForTesting();
    TNGameplay::PopUpProgressReward::ResetForTesting();
    TNGameplay::PopUpPrizeBox::ResetForTesting();

    // Clearing after the resets above also drops any subscription made while they ran.
    ClearEventHubs();

    // Shared statics.
    Bullet::ResetShared();
    Cannon::ResetShared();
    TNGameplay::TouchArea::ResetForTesting();
    SliceIdProvider::Reset();
    Gorvane::ObjectSlicer::ObjectSlicerInitializer::ResetForTests();
    Gorvane::CharacterSlicer::CharacterSlicerInitializer::ResetForTests();
    TNCore::Utils::WebImage::ResetForTesting();
    // A null source here, and a null callback on the next line, let go of whatever a test
    // installed, which may refer to objects that ended with that test.
    TNCore::Utils::LocalPushNotification::SetInfoSource(nullptr);
    TNServer::Requests::PlayersRequest::SetNewUserCreatedServerCallback(nullptr);
    RandomAINameManager::ResetForTesting();
    TNDebug::DebugMenu::DebugMenuDebugPage::ResetForTesting();
    TNGameplay::OfflineEarningsPopUp::ResetForTesting();
    // The ads' shared show-rule times and the provider factory.
    TNAds::Ads::AdsCheckCanShow::ResetForTesting();
    TNAds::Ads::AdsManager::ResetProviderFactoryForTesting();

    Engine::Input::Reset();
    // A test that paused or slowed the game would otherwise pass its time scale on to the next
    // one.
    Engine::Time::SetTimeScale(1.f);
}

// The game state goes first, while the test's preferences store, platform bridges and clock are
// still in place. Whatever those resets read or write therefore meets the test's environment and
// not the defaults restored below.
void ResetProcessState() {
    ResetGameState();
    Engine::Preferences::ResetDefaultForTesting();
    Engine::Paths::SetDataDirOverride({});
    Platform::Services::Reset();
    Engine::Assets::SetRoot(Engine::Assets::DefaultRoot());
    Engine::LayerMask::ResetLayerNames();
    Engine::Log::SetSink({});
    Engine::Screen::Reset();
    Engine::Application::SetTargetFrameRate(-1);
    TNCore::Utils::TimeUtils::SetClock(nullptr);
    // Overwrites the shared settings object in place, so a reference taken from Current() earlier
    // stays valid and sees the default values.
    TNServer::ServerSettings::Current() = TNServer::ServerSettings();
    TNCrossPromotion::CrossPromotionLocation::SetImageHostBaseAddress(
        TNCrossPromotion::CrossPromotionLocation::DefaultImageHostBaseAddress());
    // Debug builds: a guarded call from another thread fails the test that made it (tests of
    // the guard install a reporter of their own).
    Engine::Check::SetReporter([](Engine::Check::Kind kind, const std::string& report) {
        // ADD_FAILURE is not fatal: the test is marked as failed but runs on. Reports of other
        // kinds are ignored by this reporter. Installing it in each reset also replaces a reporter
        // that a test set for itself.
        if (kind == Engine::Check::Kind::WrongThread) ADD_FAILURE() << report;
    });
}

// Both settings move together, so that preferences and files written under the data path end up in
// the same folder. Nothing is restored here; that is left to ~DataFolder or to ResetProcessState.
void UseDataFolder(const std::filesystem::path& folder) {
    Engine::Preferences::ResetDefaultForTesting(folder);
    Engine::Paths::SetDataDirOverride(folder);
}

// The TempFolder base is constructed first, so Path() already names an existing folder here.
DataFolder::DataFolder() {
    UseDataFolder(Path());
}

// A derived destructor's body runs before the base destructor, so the store and the path let go of
// the folder before ~TempFolder deletes it.
DataFolder::~DataFolder() {
    Engine::Preferences::ResetDefaultForTesting();
    Engine::Paths::SetDataDirOverride({});
}

// Takes the pointer by reference and leaves it null, so a second call returns at once. Clearing
// the hubs also removes the test's own subscribers, so a test cannot observe through them events
// raised while the world is destroyed. Scene singletons and shared statics are not reset here.
void ShutDown(std::unique_ptr<Engine::World>& world) {
    if (!world) return;
    TNCore::Revovavo::Instance().Reset();
    ClearEventHubs();
    world.reset();
}

namespace {

// GoogleTest reports the start before it constructs the fixture and the end after it destroys it,
// so fixture constructors and destructors run between the two resets. SetUpTestSuite runs before
// the first start, so any of this state that it sets is wiped before a test body sees it.
class ResetAroundEveryTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetProcessState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { ResetProcessState(); }
};

// Installed when the test executable starts, before any test runs; GoogleTest owns it.
const bool s_installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAroundEveryTest);
    // The value is never read; it only gives the constant an initialiser, so that the registration
    // runs as a side effect.
    return true;
}();

}  // namespace

}  // namespace TestSupport
