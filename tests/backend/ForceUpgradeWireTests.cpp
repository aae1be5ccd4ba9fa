// The forced upgrade: an HTTP 426 answer pauses the queue and shows the force-upgrade pop-up from
// the server interface's template on the root canvas, once; its button opens the store link of
// the settings through the link opener (whose scheme check refuses anything else), and it stays
// open.

#include <memory>
#include <string>
#include <vector>

#include "WireTestSupport.h"
#include "backend/ServerInterface.h"
#include "backend/UI/PopupForceUpgrade.h"
#include "core/Interface/CoreUIInterface.h"
#include "core/Revovavo.h"
#include "core/UI/CoreUI.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "platform/Services.h"
#include "settings/GameSettings.h"
#include "support/ServiceDoubles.h"
#include "support/platform/FakeLinkOpener.h"

namespace BackendTest {
namespace {

using TestBackend::Scenario;
using TNServer::UI::PopupForceUpgrade;

// Answers scripted requests with HTTP 426 and checks the pop-up, the analytics event and the link
// that reaches the opener. SetUp builds a root canvas and a server interface naming the template,
// then registers doubles for settings, analytics and link opening. The two wire tests swap in a
// server initialised with that interface through StartServerWithInterface, create a player, script
// answers and pump; the link test shows the pop-up directly and needs no server. The analytics
// double writes into m_calls, which ShownEvents reads back.
class ForceUpgradeWireTest : public WireFixture {
protected:
    void SetUp() override {
        WireFixture::SetUp();
        auto* canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
        auto* ui = Engine::GameObject::Create("CoreUIInterface")
                       ->AddComponent<TNCore::Interface::CoreUIInterface>();
        ui->m_canvas = canvas;
        m_coreUI.Initialise(ui);
        m_serverInterface = Engine::GameObject::Create("ServerInterface")
                                ->AddComponent<TNServer::ServerInterface>();
        m_serverInterface->m_templateForceUpgradePopUp = "Popups/PopupForceUpgrade";

        auto settings = std::make_shared<TNGameSettings::GameSettings>();
        settings->links = std::make_shared<TNGameSettings::Links>();
        settings->links->appstoreAndroidURL = "market://details?id=com.example.vantro";
        m_settings.settings = settings;
        auto& locator = TNCore::Revovavo::Instance();
        // The locator is a shared instance and is given plain pointers to members of this fixture,
        // so what it holds is valid only while the fixture lives.
        locator.InitialiseCoreRevovavo(nullptr, nullptr, nullptr, nullptr, &m_coreUI, nullptr);
        locator.InitialiseGameSettingsRevovavo(&m_settings);
        locator.InitialiseAnalyticsRevovavo(&m_analytics, nullptr);
        m_opener = std::make_shared<PlatformFakes::FakeLinkOpener>();
        Platform::Services::Install<Platform::ILinkOpener>(m_opener);
    }
    void TearDown() override {
        // Clears the locator while the members it points to still exist; otherwise the next test
        // would start with pointers into a destroyed fixture.
        TNCore::Revovavo::Instance().Reset();
        WireFixture::TearDown();
    }
    void StartServerWithInterface() {
        // The old server goes first, because the assignment below would otherwise construct the
        // new one while the old one is still alive.
        server.reset();
        server = std::make_unique<TNServer::Server>();
        server->Initialise(m_serverInterface);
    }
    std::vector<PopupForceUpgrade*> Shown() const {
        return world->FindObjectsOfType<PopupForceUpgrade>();
    }
    // Matches only the start of each recorded call, up to the event name, so the arguments that
    // follow do not affect the count.
    int ShownEvents() const {
        int n = 0;
        for (const std::string& call : m_calls)
            if (call.find("AnalyticsHandler.SendEvent(forced_upgrade_popup") == 0) ++n;
        return n;
    }

    TNCore::UI::CoreUI m_coreUI;
    TNServer::ServerInterface* m_serverInterface = nullptr;
    // Declared ahead of m_analytics, which takes its address: the list exists before the double
    // and is destroyed after it.
    std::vector<std::string> m_calls;
    TestSupport::GameSettingsManagerDouble m_settings{nullptr};
    TestSupport::AnalyticsHandlerDouble m_analytics{&m_calls};
    std::shared_ptr<PlatformFakes::FakeLinkOpener> m_opener;
};

// The envelope itself reports success (inner 200), so whatever the client does differently comes
// from the HTTP status alone.
Scenario Upgrade() {
    Scenario s;
    s.httpStatus = 426;
    s.innerCode = 200;
    return s;
}

TEST_F(ForceUpgradeWireTest, A426ShowsTheUpgradePopUpOnceAndItsButtonOpensTheStore) {
    StartServerWithInterface();
    CreatePlayerNow();
    backend->Script("games-settings", Upgrade());
    backend->Script("purse", Upgrade());
    const std::string settingsKey = Queue(Get("games-settings"));
    const std::string purseKey = Queue(Get("purse"));
    // Both go out in one pass. The first 426 pauses the queue; the other answer then arrives
    // while paused, which handles no status itself, so its envelope is read like any other.
    ASSERT_TRUE(Pump([&] { return server->IsQueuePaused() && log.size() == 1; }));
    Advance(2.f);
    EXPECT_TRUE(server->IsQueuePaused());
    EXPECT_EQ(log, std::vector<std::string>{"finished:0"});
    // Either answer may arrive first, so the check is that exactly one entry still waits, not
    // which one.
    const bool settingsWaits = StatusOf(settingsKey) == TNServer::QueueStatus::IN_PROGRESS;
    const bool purseWaits = StatusOf(purseKey) == TNServer::QueueStatus::IN_PROGRESS;
    EXPECT_NE(settingsWaits, purseWaits) << "the entry whose 426 paused stays in progress";
    ASSERT_EQ(Shown().size(), 1u) << "one pop-up, however many answers demand the upgrade";
    EXPECT_EQ(ShownEvents(), 1);
    EXPECT_EQ(TNCore::UI::PopUpBase::NumPopupsActive(), 1);

    PopupForceUpgrade* popup = Shown().front();
    Engine::Button* button = popup->GetComponentInChildren<Engine::Button>();
    ASSERT_NE(button, nullptr);
    // Pressing the button component, rather than calling OnUpgradePressed, also covers the
    // connection between the template's button and the pop-up.
    button->Press();
    EXPECT_EQ(m_opener->opened, std::vector<std::string>{"market://details?id=com.example.vantro"});
    Advance(1.f);
    EXPECT_FALSE(popup->IsClosing()) << "the pop-up stays open";
    EXPECT_EQ(Shown().size(), 1u);
}

// Calls the press handler once for each state of the link. An accepted link must reach the opener
// unchanged; a refused, empty or absent one must leave its list empty.
TEST_F(ForceUpgradeWireTest, TheButtonOpensOnlyAStoreLinkTheOpenerAllows) {
    struct Case {
        // An unset link and an empty text are separate cases. With withLinks false the whole links
        // object stays null and this value is not used.
        std::optional<std::string> link;
        bool withLinks;
        std::vector<std::string> opened;
    };
    const std::vector<Case> cases = {
        {"https://example.com/vantro", true, {"https://example.com/vantro"}},
        {"file:///etc/passwd", true, {}},
        {"", true, {}},
        {std::nullopt, true, {}},
        {std::nullopt, false, {}},
    };
    // One pop-up serves all cases, which works because the link is looked up at each press:
    // replacing the settings between presses changes the result.
    auto* popup =
        TNCore::UI::PopUpBase::ShowPopup<PopupForceUpgrade>("Popups/PopupForceUpgrade", nullptr);
    ASSERT_NE(popup, nullptr);
    for (const Case& c : cases) {
        // Without this, the link opened by the first case would still be listed in the later ones.
        m_opener->opened.clear();
        auto settings = std::make_shared<TNGameSettings::GameSettings>();
        if (c.withLinks) {
            settings->links = std::make_shared<TNGameSettings::Links>();
            settings->links->appstoreAndroidURL = c.link;
        }
        m_settings.settings = settings;
        popup->OnUpgradePressed();
        EXPECT_EQ(m_opener->opened, c.opened) << c.link.value_or("(none)");
    }
    m_settings.settings = nullptr;
    popup->OnUpgradePressed();
    EXPECT_TRUE(m_opener->opened.empty()) << "no settings document";
}

TEST_F(ForceUpgradeWireTest, WithoutATemplateA426OnlyPausesTheQueue) {
    // Emptied before the server is initialised with the interface, so the server never sees a
    // template path.
    m_serverInterface->m_templateForceUpgradePopUp.clear();
    StartServerWithInterface();
    CreatePlayerNow();
    backend->Script("games-settings", Upgrade());
    const std::string key = Queue(Get("games-settings"));
    // The pause is the only sign to wait for here, since neither a callback nor a pop-up follows.
    ASSERT_TRUE(Pump([&] { return server->IsQueuePaused(); }));
    Advance(2.f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(StatusOf(key), TNServer::QueueStatus::IN_PROGRESS);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(ShownEvents(), 0);
}

}  // namespace
}  // namespace BackendTest
