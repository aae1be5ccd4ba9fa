/*
 * Describes the direct children of a root canvas and picks the topmost pop-up and screen among
 * them, using real game objects. Each test adds children in a chosen order, because the
 * descriptions are checked by index, and then hands the root to static methods of the statistics
 * class, so no instance or save store is needed. What counts as a pop-up is decided by the name
 * test that the fixture passes in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Stats/UseStatsManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SortingLayers.h"

using TNCore::Stats::UseStatsManager;

namespace {

// A root canvas with screens and pop-ups under it, in a world of its own.
class CanvasScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The layer list is shared by the whole process, so it is set before a canvas names a
        // layer and cut back to one layer in TearDown.
        Engine::SortingLayers::SetLayers({"Default", "Screens", "Popups"});
        m_world = std::make_unique<Engine::World>();
        m_root = Engine::GameObject::Create("RootCanvas");
        m_root->AddComponent<Engine::Canvas>();
    }
    void TearDown() override {
        m_world.reset();
        Engine::SortingLayers::SetLayers({"Default"});
    }
    Engine::GameObject* Child(const std::string& name, const char* layer, int order) {
        Engine::GameObject* child = Engine::GameObject::Create(name, m_root->transform());
        // A null layer leaves the child without a canvas, and the order is then ignored.
        if (layer) {
            auto* canvas = child->AddComponent<Engine::Canvas>();
            canvas->SetSortingLayerName(layer);
            canvas->SetSortingOrder(order);
            canvas->SetOverrideSorting(true);
        }
        return child;
    }
    // A search from position 0 can match only at the start, so "PopupPrize" passes and "MyPopup"
    // does not.
    static bool IsPopUp(const Engine::GameObject& o) { return o.name().rfind("Popup", 0) == 0; }

    std::unique_ptr<Engine::World> m_world;
    Engine::GameObject* m_root = nullptr;
};

}  // namespace

TEST_F(CanvasScanTest, DescribesEachDirectChildWithItsSortingCanvas) {
    Child("StartScreen", "Screens", 3);
    Child("PopupSettings", "Popups", 1);
    Child("Plain", nullptr, 0)->SetActive(false);
    auto children = UseStatsManager::DescribeCanvasChildren(m_root, IsPopUp);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].name, "StartScreen");
    EXPECT_EQ(children[0].sortingLayerValue, Engine::SortingLayers::Rank("Screens"));
    EXPECT_EQ(children[0].sortingOrder, 3);
    EXPECT_FALSE(children[0].isPopUp);
    EXPECT_TRUE(children[1].isPopUp);
    EXPECT_EQ(children[1].sortingLayerValue, Engine::SortingLayers::Rank("Popups"));
    // Without a canvas of its own the child sorts with the root's.
    EXPECT_TRUE(children[2].hasCanvas);
    EXPECT_FALSE(children[2].activeInHierarchy);
    EXPECT_TRUE(UseStatsManager::DescribeCanvasChildren(nullptr, IsPopUp).empty());
}

// PopupHidden has the higher order, 9 against 0, but is inactive and so loses to PopupPrize.
TEST_F(CanvasScanTest, TheSessionEventNamesWhatIsOnTop) {
    Child("StartScreen", "Screens", 0);
    Child("GameScreen", "Screens", 2);
    Child("PopupPrize", "Popups", 0);
    Child("PopupHidden", "Popups", 9)->SetActive(false);
    std::optional<UseStatsManager::VisibleAnalyticItem> popUp;
    std::optional<UseStatsManager::VisibleAnalyticItem> screen;
    UseStatsManager::FindBestItems(UseStatsManager::DescribeCanvasChildren(m_root, IsPopUp), popUp,
                                   screen);
    ASSERT_TRUE(popUp && screen);
    EXPECT_EQ(popUp->itemName, "PopupPrize");
    EXPECT_EQ(screen->itemName, "GameScreen");
}
