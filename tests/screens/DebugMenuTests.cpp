// The developer menu from its template: the framework's and the game's pages with their
// widgets, the pager wrapping both ways, the page buttons acting, and the menu removing itself
// the first time it is enabled, as this build ships.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/io/Assets.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "screens/Debug/DebugPages.h"
#include "screens/Debug/TarnelDebugMenu.h"
#include "support/LogCapture.h"
#include "support/TestContext.h"

namespace {

using namespace TNDebug::DebugMenu;

// The menu is built under an inactive holder, and two of the tests leave it that way: they press
// buttons and turn pages by calling handlers directly. Only the last test activates the holder,
// which ends the menu.
class DebugMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The asset root is set before anything is loaded; MakeMenu reads its template from the
        // assets.
        Engine::Assets::SetRoot(Engine::Assets::DefaultRoot());
        m_world = std::make_unique<Engine::World>();
    }
    void TearDown() override { TestSupport::ShutDown(m_world); }

    /// The menu cloned from its template under a parent that is not yet enabled, with the pages
    /// the two creators add.
    TarnelDebugMenu* MakeMenu() {
        m_parent = Engine::GameObject::Create("Holder");
        // The holder has to be inactive before the clone is placed under it. In an active
        // hierarchy the menu would be enabled straight away and remove itself, leaving nothing to
        // add pages to.
        m_parent->SetActive(false);
        Engine::GameObject* prototype = Engine::Resources::LoadTemplate("Debug/TarnelDebugMenu");
        // A missing template comes back as null, so callers assert on the result before using it.
        if (!prototype) return nullptr;
        Engine::GameObject* clone = Engine::Instantiate(prototype, m_parent->transform());
        auto* menu = clone->GetComponent<TarnelDebugMenu>();
        // The order of these calls fixes the page indexes the tests rely on: Core is 0, Ads is 2,
        // Debug Menu is 3 and the project page is 4.
        menu->AddPage<TarnelDebugPage>("Core");
        menu->AddPage<PeltoDebugPage>("Pelto");
        menu->AddPage<AdsDebugPage>("Ads");
        menu->AddPage<DebugMenuDebugPage>("Debug Menu");
        menu->AddPage<ProjectDebugPage>("Vantro 3D");
        return menu;
    }
    static std::vector<std::string> Labels(const TarnelDebugPage& page) {
        std::vector<std::string> labels;
        for (TarnelDebugButton* b : page.CreatedButtons())
            labels.push_back(b->m_buttonDesc->text());
        return labels;
    }

    std::unique_ptr<Engine::World> m_world;
    Engine::GameObject* m_parent = nullptr;
};

TEST_F(DebugMenuTest, ThePagesCarryTheirWidgetsAndThePagerWrapsBothWays) {
    TarnelDebugMenu* menu = MakeMenu();
    ASSERT_NE(menu, nullptr);
    const std::vector<TarnelDebugPage*>& pages = menu->Pages();
    // Fatal on failure, because pages up to index 4 are read below.
    ASSERT_EQ(pages.size(), 5u);
    std::vector<std::string> names;
    for (TarnelDebugPage* p : pages) names.push_back(p->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Core", "Pelto", "Ads", "Debug Menu", "Vantro 3D"}));
    EXPECT_EQ(pages[0]
                  ->gameObject()
                  ->transform()
                  ->Find("TitleTextObject")
                  ->GetComponent<Engine::Text>()
                  ->text(),
              "Core");
    ASSERT_EQ(pages[0]->CreatedTexts().size(), 3u);
    EXPECT_EQ(pages[0]->CreatedTexts()[0]->m_text->text(), "Version:1.2.1.1101");
    EXPECT_EQ(Labels(*pages[2]),
              (std::vector<std::string>{"ShowBanner (Normal)", "ShowInterstitial (Normal)",
                                        "ShowReward (Normal)"}));
    EXPECT_EQ(Labels(*pages[3]),
              (std::vector<std::string>{"Button is visible", "Toggle All UI", "Camera Back Red",
                                        "Camera Back Green", "Camera Back Blue"}));
    EXPECT_EQ(pages[3]->CreatedInputFields().size(), 1u);
    EXPECT_EQ(Labels(*pages[4]),
              (std::vector<std::string>{"Force Crash", "UNLOCK ALL SKINS", "Give MultiShot",
                                        "Give Keys", "Show Prize Pop Up"}));
    // Guards the reads of the eighth text, index 7, that follow.
    ASSERT_EQ(pages[4]->CreatedTexts().size(), 8u);
    EXPECT_EQ(pages[4]->CreatedTexts()[7]->m_text->text(), "Is Key Spawner In Level: ");
    EXPECT_EQ(pages[4]->CreatedTexts()[7]->m_text->fontSize(), 20);

    auto shown = [&] {
        int active = -1, count = 0;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // The page's own flag is read, not its state in the hierarchy: the holder is inactive,
            // so no page counts as active there.
            if (pages[i]->gameObject()->activeSelf()) {
                active = static_cast<int>(i);
                ++count;
            }
        }
        return count == 1 ? active : -count;
    };
    EXPECT_EQ(shown(), 0);
    menu->OnPrevPagePressed();
    EXPECT_EQ(shown(), 4) << "back from the first page wraps to the last";
    menu->OnNextPagePressed();
    EXPECT_EQ(shown(), 0) << "on from the last page wraps to the first";
    // Three steps on from page 0 end on page 3, and the menu's own index must agree with the page
    // that is switched on.
    for (int i = 0; i < 3; ++i) menu->OnNextPagePressed();
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(menu->CurrentPage(), 3);
}

TEST_F(DebugMenuTest, TheDebugMenuPageButtonsRelabelAndColourTheCameraAndBadColoursChangeNothing) {
    // The camera exists and carries its tag before any colour button is pressed; the menu is not
    // handed a reference to it.
    auto* camera = Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>();
    camera->gameObject()->SetTag("MainCamera");
    TarnelDebugMenu* menu = MakeMenu();
    ASSERT_NE(menu, nullptr);
    TarnelDebugPage* page = menu->Pages()[3];
    TarnelDebugButton* visible = page->CreatedButtons()[0];
    // The first press hides and the second shows again. The label does not return to its starting
    // text: it begins as "Button is visible" and ends as "Button visible".
    visible->m_button->onClick.Invoke();
    EXPECT_EQ(visible->m_buttonDesc->text(), "Button invisible");
    EXPECT_FALSE(DebugMenuDebugPage::IsButtonVisible());
    visible->m_button->onClick.Invoke();
    EXPECT_EQ(visible->m_buttonDesc->text(), "Button visible");

    // Index 4 is "Camera Back Blue" in the list of labels checked by the pager test, hence pure
    // blue. It also gives the text rows below a known starting colour that differs from their
    // first result.
    page->CreatedButtons()[4]->m_button->onClick.Invoke();
    EXPECT_EQ(camera->backgroundColor(), Engine::Color(0.f, 0.f, 1.f, 1.f));
    Engine::InputField* field = page->CreatedInputFields()[0]->m_inputField.Get();
    struct Row {
        std::string text;
        Engine::Color want;
    };
    // The rows share one camera and depend on their order: a text that cannot be read must leave
    // the colour of the row before. "#0F0" is the short form and gives full green, "#12" has too
    // few digits and keeps that green, and "white" is accepted by name.
    const std::vector<Row> rows = {
        {"#FF0000", {1.f, 0.f, 0.f, 1.f}}, {"not a colour", {1.f, 0.f, 0.f, 1.f}},  // unchanged
        {"#0F0", {0.f, 1.f, 0.f, 1.f}},    {"#12", {0.f, 1.f, 0.f, 1.f}},           // unchanged
        {"white", {1.f, 1.f, 1.f, 1.f}},   {"#zz0000", {1.f, 1.f, 1.f, 1.f}},       // unchanged
    };
    for (const Row& row : rows) {
        // Stands for the player finishing the edit; the text is passed with the event and not
        // typed into the field.
        field->onEndEdit.Invoke(row.text);
        EXPECT_EQ(camera->backgroundColor(), row.want) << row.text;
    }
}

TEST_F(DebugMenuTest, InThisBuildTheMenuRemovesItselfWhenFirstEnabled) {
    TarnelDebugMenu* menu = MakeMenu();
    ASSERT_NE(menu, nullptr);
    // Taken before the menu is enabled. The reference turns false once its object is destroyed,
    // whereas the raw menu pointer must not be used after that.
    Engine::Ref<Engine::GameObject> object(menu->gameObject());
    // Activating the holder enables the menu for the first time. One frame is then run before the
    // checks, so that the removal has taken effect.
    m_parent->SetActive(true);
    m_world->Tick(1.f / 60.f);
    EXPECT_FALSE(object) << "the menu's object is gone";
    EXPECT_EQ(m_world->FindObjectOfType<TarnelDebugMenu>(true), nullptr);
    EXPECT_EQ(m_world->FindObjectOfType<TarnelDebugPage>(true), nullptr)
        << "its pages went with it";
}

}  // namespace
