// The touch area: press events from scripted pointer input, the once-only release catch, and
// clearing a stale UI selection.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/TouchArea.h"

using namespace Engine;
using TNGameplay::TouchArea;
using Press = TouchArea::PressType;

namespace {

// Drives a full-screen touch area with scripted pointer input and checks the press events it
// sends. SetUp builds a canvas, an event system and the area, then subscribes a recorder that
// fills m_presses. Play feeds a script to the input system one frame at a time, ticks the world
// and notes the pressed flag after each tick. Tests compare those two records with the expected
// sequence.
class TouchAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(720, 1280);
        m_world = std::make_unique<World>();
        m_canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        m_area = AddFullScreen("TouchArea")->AddComponent<TouchArea>();
        // The subscription is on the class, not on m_area, so presses from a second area arrive
        // here too. The transition test depends on that.
        TouchArea::Input.Add(HandlerKey(this), [this](Press p) { m_presses.push_back(p); });
    }
    void TearDown() override { m_world.reset(); }
    // Anchors at opposite corners with a zero size delta stretch the object over its whole parent,
    // and the zero alpha keeps its image invisible.
    GameObject* AddFullScreen(const std::string& name) {
        GameObject* go = GameObject::Create(name, m_canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        go->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0));
        return go;
    }
    /// Plays a script frame by frame; `pressedAfter` records the class-level flag after each frame.
    void Play(const std::string& text) {
        std::string error;
        auto script = InputScript::Parse(text, &error);
        ASSERT_TRUE(script) << error;
        // Runs one frame past the last scripted one, so the state after the final event is
        // recorded too. Frame numbers restart at 0 on each call, while m_presses and
        // m_pressedAfter keep growing across calls.
        for (long frame = 0; frame <= script->LastFrame() + 1; ++frame) {
            script->Apply(frame);
            m_world->Tick(1.f / 60.f);
            m_pressedAfter.push_back(TouchArea::IsPressed());
        }
    }

    std::unique_ptr<World> m_world;
    Canvas* m_canvas = nullptr;
    TouchArea* m_area = nullptr;
    std::vector<Press> m_presses;
    std::vector<bool> m_pressedAfter;
};

TEST_F(TouchAreaTest, APressAndReleaseSendDownThenUpWithThePressHeldBetween) {
    Play("0 down 300 600\n3 up 300 600\n");
    EXPECT_EQ(m_presses, (std::vector<Press>{Press::DOWN, Press::UP}));
    // Five entries: frames 0 to 2 are held, the release comes on frame 3, and frame 4 is the extra
    // one that Play adds.
    EXPECT_EQ(m_pressedAfter, (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(TouchAreaTest, ADragAcrossTheAreaStillEndsWithOneRelease) {
    Play("0 drag 100 600 600 600 5\n");
    EXPECT_EQ(m_presses, (std::vector<Press>{Press::DOWN, Press::UP}));
    EXPECT_FALSE(TouchArea::IsPressed());
}

TEST_F(TouchAreaTest, WithoutSubscribersAPressOnlyChangesThePressedFlag) {
    // This removes the fixture's own recorder as well, so m_presses stays empty even though the
    // flag changes.
    TouchArea::Input.Clear();
    Play("0 down 10 10\n");
    EXPECT_TRUE(TouchArea::IsPressed());
    EXPECT_TRUE(m_presses.empty());
}

TEST_F(TouchAreaTest, TheTransitionCatchSendsOneMissedReleaseOnlyOnce) {
    m_area->m_workInScreenTransition = true;
    // A press starts on the old screen's area, which goes away before the finger lifts: nobody
    // gets the pointer-up, so the catch on the new screen's area reports it.
    GameObject* oldScreen = AddFullScreen("OldScreen");
    oldScreen->AddComponent<TouchArea>();
    Play("0 down 300 600\n");
    // Destroyed between the two scripts, while the pointer is still down. Left alive, the old area
    // could take the release itself and the catch would not be exercised.
    Object::DestroyImmediate(oldScreen);
    Play("0 up 300 600\n");
    EXPECT_EQ(m_presses, (std::vector<Press>{Press::DOWN, Press::UP}));
    // Reporting the missed release clears the flag, so a further catch needs it set again.
    EXPECT_FALSE(m_area->m_workInScreenTransition);
    // The same thing again: the catch was spent, so the missed release stays unreported.
    GameObject* again = AddFullScreen("OldScreenAgain");
    again->AddComponent<TouchArea>();
    Play("0 down 300 600\n");
    Object::DestroyImmediate(again);
    Play("0 up 300 600\n");
    // The third entry is the second press, sent by the new old-screen area; no UP follows it.
    EXPECT_EQ(m_presses, (std::vector<Press>{Press::DOWN, Press::UP, Press::DOWN}));
}

TEST_F(TouchAreaTest, APressOnTheAreaClearsAStaleSelectionSoAimingStarts) {
    GameObject* popupButton = GameObject::Create("PopupButton", m_canvas->transform());
    popupButton->AddComponent<RectTransform>();
    popupButton->AddComponent<Button>();
    m_world->Tick(1.f / 60.f);
    // Stands for a popup that went away but left its button selected. The press must both drop
    // that selection and still send its DOWN and UP.
    EventSystem::current()->SetSelectedGameObject(popupButton);
    Play("0 down 300 600\n1 up 300 600\n");
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(m_presses, (std::vector<Press>{Press::DOWN, Press::UP}));
}

}  // namespace
