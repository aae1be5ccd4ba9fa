// The safe-area canvas: its rectangle is fitted inside the screen's safe area at the bottom and
// at the top (each when asked), also on devices whose safe area starts at the bottom edge, and a
// refit after the safe area changed starts from the full height again.

#include <vector>

#include "CoreTestSupport.h"
#include "core/UI/TarnelCanvas.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace CoreTest {
namespace {

using TNCore::UI::TarnelCanvas;

// A 1000x2000-pixel screen and a root canvas of one unit per pixel.
class SafeAreaTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        Engine::Screen::SetSize(1000, 2000);
        Engine::Screen::SetSafeArea({0.f, 0.f, 1000.f, 2000.f});
        Engine::GameObject* root = Engine::GameObject::Create("Canvas");
        m_canvas = root->AddComponent<Engine::Canvas>();
        m_canvas->m_scaleMode = Engine::Canvas::ScaleMode::ConstantPixelSize;
        Engine::GameObject* panel = Engine::GameObject::Create("SafeArea", root->transform());
        m_rect = panel->AddComponent<Engine::RectTransform>();
        panel->AddComponent<Engine::Canvas>();
        m_fitter = panel->AddComponent<TarnelCanvas>();
        m_fitter->m_canvas = panel->GetComponent<Engine::Canvas>();
    }
    void TearDown() override {
        Engine::Screen::SetSize(720, 1280);
        Engine::Screen::SetSafeArea({0.f, 0.f, 720.f, 1280.f});
        CoreFixture::TearDown();
    }

    Engine::Canvas* m_canvas = nullptr;
    Engine::RectTransform* m_rect = nullptr;
    TarnelCanvas* m_fitter = nullptr;
};

TEST_F(SafeAreaTest, TheRectangleFitsTheSafeAreaAtTheEdgesAskedFor) {
    struct Case {
        const char* what;
        glm::vec4 safeArea;
        bool bottom, top;
        float expectedBottom, expectedTop;  // offsetMin.y, offsetMax.y
    };
    const std::vector<Case> cases = {
        {"no insets", {0, 0, 1000, 2000}, true, true, 0, 0},
        {"both insets", {0, 100, 1000, 1800}, true, true, 100, -100},
        {"a notch only at the top", {0, 0, 1000, 1900}, true, true, 0, -100},
        {"bottom edge only", {0, 100, 1000, 1800}, true, false, 100, 0},
        {"top edge only", {0, 100, 1000, 1800}, false, true, 0, -100},
    };
    for (const Case& c : cases) {
        Engine::Screen::SetSafeArea(c.safeArea);
        m_fitter->m_useBottomSafeArea = c.bottom;
        m_fitter->m_useTopSafeArea = c.top;
        Step();  // Start fits; later cases refit because the safe area changed
        m_fitter->FitSafeArea();
        EXPECT_EQ(m_rect->anchorMin(), glm::vec2(0.f)) << c.what;
        EXPECT_EQ(m_rect->anchorMax(), glm::vec2(1.f)) << c.what;
        EXPECT_FLOAT_EQ(m_rect->offsetMin().y, c.expectedBottom) << c.what;
        EXPECT_FLOAT_EQ(m_rect->offsetMax().y, c.expectedTop) << c.what;
    }
}

TEST_F(SafeAreaTest, AChangedSafeAreaIsFittedAgainFromTheFullHeight) {
    Engine::Screen::SetSafeArea({0.f, 100.f, 1000.f, 1800.f});
    Step();
    EXPECT_FLOAT_EQ(m_rect->offsetMin().y, 100.f);
    Engine::Screen::SetSafeArea({0.f, 200.f, 1000.f, 1600.f});
    Step();
    EXPECT_FLOAT_EQ(m_rect->offsetMin().y, 200.f);
    EXPECT_FLOAT_EQ(m_rect->offsetMax().y, -200.f);
    EXPECT_FLOAT_EQ(m_rect->rect().size.y, 1600.f);
}

}  // namespace
}  // namespace CoreTest
