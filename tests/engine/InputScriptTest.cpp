/*
 * Checks the events and error messages that InputScript::Parse produces, and how the static Input
 * state changes as pointer and key events are fed in. EndFrame marks the frame boundary there, so
 * the order of feeds, checks and EndFrame calls matters.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace Engine;

TEST(InputScriptTest, ParsesEventsAndExpandsDrags) {
    std::string error;
    auto s = InputScript::Parse(
        "# aim and fire\n0 down 10 20\n\n2 drag 10 20 30 20 2  # slide right\n9 back\n", &error);
    ASSERT_TRUE(s) << error;
    // The drag accounts for four of the six events. Index 2 is its first step at frame 2 + 1 = 3,
    // halfway from x 10 to 30 and so at 20. The slide ends at frame 4, and the release follows at
    // frame 5.
    ASSERT_EQ(s->events().size(), 6u);
    EXPECT_EQ(s->events()[2].frame, 3);
    EXPECT_EQ(s->events()[2].position, glm::vec2(20, 20));
    EXPECT_EQ(s->events()[4].kind, InputScript::Event::Kind::Up);
    EXPECT_EQ(s->events()[4].frame, 5);
    EXPECT_EQ(s->LastFrame(), 9);
}

TEST(InputScriptTest, RejectsBadLinesWithTheirNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"0 jump", "line 1: unknown event 'jump'"},
        {"0 down 1", "line 1: 'down' needs x and y"},
        {"5 up 1 1\n3 down 1 1", "line 2: frame 3 comes after frame 5"},
        {"x down 1 1", "line 1: expected a frame number first"},
        {"0 down 1 1 extra", "line 1: unexpected 'extra'"},
        {"0 drag 0 0 1 1 0", "line 1: 'drag' needs 1 to 100000 frames"},
    };
    for (auto [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, &error)) << text;
        EXPECT_EQ(error, expected);
    }
}

TEST(InputScriptTest, MouseXIsTheFramesHorizontalMovementTimesATenth) {
    Input::FeedPointerDown({100, 50});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);
    Input::EndFrame();
    Input::FeedPointerMove({130, 80});
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The pointer went from x 100 to 130, and 30 times 0.1 is 3; the change in y does not count.
    // The next frame has no movement, so the axis returns to 0.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.f);
    Input::EndFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);
    Input::FeedPointerUp({130, 80});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::FeedKey(KeyCode::Escape);
    EXPECT_TRUE(Input::BackPressed());
    Input::EndFrame();
    EXPECT_FALSE(Input::BackPressed());
    EXPECT_FALSE(Input::GetMouseButton(0));
}
