// Rectangles, scaling, layout groups, text layout and the draw list.

#include <fstream>
#include <iterator>

#include "UiTestSupport.h"
#include "engine/io/Assets.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace Engine;

namespace EngineTest {
namespace {

// Layout runs the layout pass directly, without stepping a frame, so a test can change a setting
// and read the new rectangles at once.
class UiLayout : public UiFixture {
protected:
    void Layout() { UISystem::Current()->UpdateLayout(); }
};

// Stretched anchors make the width relative: 720 - 20 = 700, centred at 360, so the bar spans 10
// to 710. The pivot is on the top edge, 10 below 1280, which puts the bottom at 1270 - 100 = 1170.
// The offsets express the same edges as distances from the anchors.
TEST_F(UiLayout, AnchorsPivotAndOffsetsGiveTheRectangle) {
    auto* rt = GameObject::Create("Bar", m_canvas->transform())->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});  // stretched along the top edge
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({-20, 100});
    rt->SetAnchoredPosition({0, -10});
    EXPECT_EQ(rt->CanvasRect(), (UIRect{{10, 1170}, {700, 100}}));
    EXPECT_EQ(rt->offsetMin(), glm::vec2(10, -110));
    EXPECT_EQ(rt->offsetMax(), glm::vec2(-10, -10));
    // Moving the lower-left corner must leave the upper-right one at (710, 1270), so size and
    // anchored position both change: 710 wide and 1270 - 1080 = 190 high.
    rt->SetOffsetMin({0, -200});
    EXPECT_EQ(rt->CanvasRect(), (UIRect{{0, 1080}, {710, 190}}));
}

// The box grows from (100, 100) because its pivot is the lower-left corner; about its centre it
// would have started at (0, 50). The child's offset is scaled along with its size: 100 + 2 x 10 =
// 120, and 20 becomes 40.
TEST_F(UiLayout, ScaleAppliesAboutThePivotAndToChildren) {
    RectTransform* box = MakeRect("Box", m_canvas, {100, 100}, {200, 100});
    box->transform()->SetLocalScale({2, 2, 1});
    RectTransform* child = MakeRect("Child", box, {10, 10}, {20, 20});
    EXPECT_EQ(box->CanvasRect(), (UIRect{{100, 100}, {400, 200}}));
    EXPECT_EQ(child->CanvasRect(), (UIRect{{120, 120}, {40, 40}}));
}

// The reference is 720 x 1280. A match of 0 follows the width ratio and 1 the height ratio. In
// between the blend is geometric: ratios of 2 and 1 at 0.5 give the square root of 2, not the
// average of 1.5.
TEST_F(UiLayout, TheScaleFactorFollowsTheReferenceResolution) {
    struct Case {
        int w, h;
        float match;
        float factor;
    } cases[] = {{720, 1280, 0.5f, 1.f},
                 {1440, 2560, 0.5f, 2.f},
                 {1440, 1280, 0.f, 2.f},
                 {1440, 1280, 1.f, 1.f},
                 {1440, 1280, 0.5f, 1.41421356f}};
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        m_canvas->m_matchWidthOrHeight = c.match;
        EXPECT_NEAR(m_canvas->scaleFactor(), c.factor, 1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
    }
    // At a factor of 2 the canvas keeps its reference size of 720 x 1280 units while ScreenRect
    // reports pixels. Layout code can therefore work in canvas units whatever the device
    // resolution.
    Screen::SetSize(1440, 2560);
    RectTransform* rt = MakeRect("Half", m_canvas, {0, 0}, {360, 640});
    EXPECT_EQ(rt->ScreenRect(), (UIRect{{0, 0}, {720, 1280}}));
    EXPECT_EQ(m_canvas->GetComponent<RectTransform>()->CanvasRect(), (UIRect{{0, 0}, {720, 1280}}));
    // Screen size is global, so it is put back to the size that the other expected numbers rely
    // on.
    Screen::SetSize(720, 1280);
}

// At a factor of 2 all four values are halved, the origin as well as the size: 100 becomes 50 and
// 2360 becomes 1180. ScreenToCanvas applies the same division to a point.
TEST_F(UiLayout, TheSafeAreaComesInCanvasUnits) {
    Screen::SetSize(1440, 2560);
    Screen::SetSafeArea({0, 100, 1440, 2360});
    EXPECT_EQ(m_canvas->SafeAreaInCanvasUnits(), glm::vec4(0, 50, 720, 1180));
    EXPECT_EQ(m_canvas->ScreenToCanvas({200, 400}), glm::vec2(100, 200));
    Screen::SetSize(720, 1280);
    Screen::SetSafeArea({0, 0, 720, 1280});
}

// A nested canvas normally takes its place in the parent's hierarchy order, so Inner is drawn
// between Back and Front. With override on, its sorting order of 1 lifts it above the whole parent
// canvas. That changes the sorting alone: it still has m_canvas as its root.
TEST_F(UiLayout, ANestedCanvasDrawsWithItsParentUnlessItOverridesSorting) {
    RectTransform* back = MakeRect("Back", m_canvas, {0, 0}, {100, 100});
    back->gameObject()->AddComponent<Image>();
    Canvas* nested = MakeCanvas("Nested", m_canvas->transform());
    RectTransform* inner = MakeRect("Inner", nested, {0, 0}, {100, 100});
    inner->gameObject()->AddComponent<Image>();
    RectTransform* front = MakeRect("Front", m_canvas, {0, 0}, {100, 100});
    front->gameObject()->AddComponent<Image>();
    // The order is queried afresh on each call, so the second check sees the changed sorting.
    auto order = [] {
        std::vector<std::string> names;
        for (Graphic* g : UISystem::Current()->DrawOrder()) names.push_back(g->name());
        return names;
    };
    EXPECT_EQ(order(), (std::vector<std::string>{"Back", "Inner", "Front"}));
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(1);
    EXPECT_EQ(order(), (std::vector<std::string>{"Back", "Front", "Inner"}));
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), m_canvas);
}

TEST_F(UiLayout, AVerticalGroupStacksChildrenWithSpacingAndPadding) {
    RectTransform* list = MakeRect("List", m_canvas, {0, 0}, {300, 400});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the results show: x starts at 10, the width is 300
    // - 20 = 280, and the first row starts 20 below the top.
    group->m_padding = {10, 10, 20, 0};
    group->m_spacing = 5;
    RectTransform* a = MakeRect("A", list, {0, 0}, {50, 40});
    RectTransform* hidden = MakeRect("Hidden", list, {0, 0}, {50, 40});
    // An inactive child takes neither a slot nor a spacing; otherwise B would sit 45 lower.
    hidden->gameObject()->SetActive(false);
    RectTransform* b = MakeRect("B", list, {0, 0}, {50, 60});
    // The preferred height of the element wins over the 60 given to the rectangle itself.
    b->gameObject()->AddComponent<LayoutElement>()->m_preferredHeight = 70;
    Layout();
    // A hangs from 400 - 20 = 380 and so starts at 340. B follows after the spacing of 5, from 335
    // down to 265.
    EXPECT_EQ(a->CanvasRect(), (UIRect{{10, 340}, {280, 40}}));
    EXPECT_EQ(b->CanvasRect(), (UIRect{{10, 265}, {280, 70}}));
    // Axis 1 is vertical; the sum is top padding, A, one spacing and B, and does not depend on the
    // list's actual height of 400.
    EXPECT_FLOAT_EQ(group->PreferredSize(1), 20 + 40 + 5 + 70);
}

// The children need 100 + 50 = 150 of 300, so each receives 75 of the free height on top of its
// own: 175 and 125. The extra is split evenly, not in proportion to size.
TEST_F(UiLayout, ForcedExpansionSharesTheFreeHeight) {
    RectTransform* list = MakeRect("List", m_canvas, {0, 0}, {100, 300});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->m_childForceExpandHeight = true;
    group->m_childForceExpandWidth = false;
    // With width control off the group leaves the widths at 40 and 60 and merely places the
    // children.
    group->m_childControlWidth = false;
    RectTransform* a = MakeRect("A", list, {0, 0}, {40, 100});
    RectTransform* b = MakeRect("B", list, {0, 0}, {60, 50});
    Layout();
    EXPECT_EQ(a->CanvasRect(), (UIRect{{0, 125}, {40, 175}}));
    EXPECT_EQ(b->CanvasRect(), (UIRect{{0, 0}, {60, 125}}));
}

TEST_F(UiLayout, AGridFillsRowsFromTheStartCorner) {
    RectTransform* grid = MakeRect("Grid", m_canvas, {0, 0}, {330, 500});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->m_cellSize = {100, 50};
    g->m_spacing = {10, 5};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(MakeRect("C" + std::to_string(i), grid, {0, 0}, {1, 1}));
    Layout();
    EXPECT_EQ(g->GridSize(5), glm::ivec2(3, 2));  // 3 x 100 + 2 x 10 = 320 fits 330
    EXPECT_EQ(cells[0]->CanvasRect(), (UIRect{{0, 450}, {100, 50}}));
    EXPECT_EQ(cells[2]->CanvasRect(), (UIRect{{220, 450}, {100, 50}}));
    // The fourth cell opens the second row: 500 - 50 - 5 - 50 = 395.
    EXPECT_EQ(cells[3]->CanvasRect(), (UIRect{{0, 395}, {100, 50}}));

    g->m_constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->m_constraintCount = 2;
    // The corner changes the direction of filling, not the place of the block. Two columns take
    // 210 units from the left edge, so the first cell goes to x 110 and not to the right end of
    // the 330 wide grid.
    g->m_startCorner = GridLayoutGroup::Corner::UpperRight;
    Layout();
    EXPECT_EQ(g->GridSize(5), glm::ivec2(2, 3));
    EXPECT_EQ(cells[0]->CanvasRect(), (UIRect{{110, 450}, {100, 50}}));
    // The fifth cell is alone in the third row and starts at the right column again, at 500 - 3 x
    // 50 - 2 x 5 = 340.
    EXPECT_EQ(cells[4]->CanvasRect(), (UIRect{{110, 340}, {100, 50}}));
    EXPECT_FLOAT_EQ(g->PreferredSize(1), 3 * 50 + 2 * 5);

    g->m_constraintCount = 0;  // nonsense count acts as one column, never divides by zero
    Layout();
    EXPECT_EQ(g->GridSize(5), glm::ivec2(1, 5));
}

// The typical scroll list: stretched across the top, with its height taken from the rows. The
// starting height of 10 must be replaced by 430, while the width stays with the anchors because
// the fitter leaves that axis alone by default.
TEST_F(UiLayout, AFitterSizesContentToItsGroup) {
    RectTransform* content =
        GameObject::Create("Content", m_canvas->transform())->AddComponent<RectTransform>();
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 10});
    auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->m_spacing = 10;
    content->gameObject()->AddComponent<ContentSizeFitter>();
    for (int i = 0; i < 4; ++i) MakeRect("Row", content, {0, 0}, {10, 100});
    Layout();
    EXPECT_FLOAT_EQ(content->rect().size.y, 4 * 100 + 3 * 10);
    EXPECT_FLOAT_EQ(content->rect().size.x, 720);
}

class UiText : public UiFixture {
protected:
    // The rectangle gets the requested size, but tests also pass a size to Text::Layout
    // themselves, so wrapping can be checked without a layout pass.
    Text* MakeText(const std::string& s, glm::vec2 size, int fontSize = 20) {
        RectTransform* rt = MakeRect("Text", m_canvas, {0, 0}, size);
        auto* t = rt->gameObject()->AddComponent<Text>();
        t->SetText(s);
        t->SetFontSize(fontSize);
        return t;
    }
};

// A character without a glyph must still have an advance, otherwise it would vanish from the line
// and the following text would close up over it.
TEST_F(UiText, TheBundledFontLoadsWithItsGlyphs) {
    auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->HasGlyph(U'A'));
    EXPECT_TRUE(font->HasGlyph(U'\u0416'));  // Cyrillic
    EXPECT_FALSE(font->HasGlyph(U'\u4e2d'));
    EXPECT_GT(font->GetGlyph(U'\u4e2d').advance, 0.f);  // drawn as '?'
    EXPECT_GT(font->ascent(), 0.f);
    EXPECT_LT(font->descent(), 0.f);
}

TEST_F(UiText, BrokenFontBytesAreRefusedNotRead) {
    std::string error;
    // Three ways to be no font: no bytes at all, too few for a header, and 64 bytes of 0xff, where
    // the counts and offsets read from the header come out as large as their fields allow.
    for (std::string bytes : {std::string(), std::string("abc"), std::string(64, '\xff')}) {
        EXPECT_EQ(Font::FromBytes(bytes, "bad", &error), nullptr);
    }
    EXPECT_FALSE(error.empty());
}

TEST_F(UiText, ATruncatedFontIsRefusedWithoutReadingPastItsEnd) {
    auto whole = Assets::ReadAsset("Fonts/DejaVuSans.ttf");
    // If the asset lookup yields nothing, the file is read straight from the default root, in
    // binary mode so that no byte is translated.
    if (!whole) {
        std::ifstream in(Assets::DefaultRoot() / "Fonts/DejaVuSans.ttf", std::ios::binary);
        whole = std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The file must be longer than the largest fixed cut of 600000, so that substr really shortens
    // it. Loading it whole first proves that the refusals below come from the cut and not from the
    // font.
    ASSERT_GT(whole->size(), 700000u);
    ASSERT_NE(Font::FromBytes(*whole, "whole", nullptr), nullptr);
    // Cut inside the table list, inside the glyph data (the tables read first lie beyond it) and
    // near the end, as an interrupted copy or download leaves it.
    for (std::size_t size : {std::size_t(20), std::size_t(300), std::size_t(50000),
                             std::size_t(600000), whole->size() - 1000}) {
        std::string error;
        EXPECT_EQ(Font::FromBytes(whole->substr(0, size), "cut", &error), nullptr) << size;
        EXPECT_FALSE(error.empty()) << size;
    }
}

// Checks the wrapped lines by their properties instead of exact breaks, which depend on glyph
// widths.
TEST_F(UiText, LongTextWrapsAtSpacesInsideTheWidth) {
    Text* t = MakeText("the quick brown fox jumps over the lazy dog", {120, 400});
    const TextLayout l = t->Layout({120, 400});
    ASSERT_GT(l.lines.size(), 2u);
    for (const auto& line : l.lines) {
        EXPECT_LE(line.width, 120.f);
        EXPECT_NE(line.text.front(), U' ');
    }
    // The space at a break belongs to neither line, so one is added back after each. The result
    // shows that no word was lost, repeated or split.
    std::u32string joined;
    for (const auto& line : l.lines) joined += line.text + U" ";
    EXPECT_EQ(joined, U"the quick brown fox jumps over the lazy dog ");
    t->m_horizontalOverflow = Text::HorizontalOverflow::Overflow;
    EXPECT_EQ(t->Layout({120, 400}).lines.size(), 1u);
}

// At font size 20 a box 50 high holds two lines. The remaining ones are dropped whole and the
// truncated flag tells the caller so; with vertical overflow allowed all four lines stay.
TEST_F(UiText, LinesBelowTheBoxAreTruncatedUnlessOverflowIsAllowed) {
    Text* t = MakeText("one\ntwo\nthree\nfour", {200, 50});
    EXPECT_EQ(t->Layout({200, 50}).lines.size(), 2u);
    EXPECT_TRUE(t->Layout({200, 50}).truncated);
    t->m_verticalOverflow = Text::VerticalOverflow::Overflow;
    EXPECT_EQ(t->Layout({200, 50}).lines.size(), 4u);
}

TEST_F(UiText, BestFitPicksTheLargestSizeThatFits) {
    Text* t = MakeText("Level complete", {150, 40}, 14);
    t->m_resizeTextForBestFit = true;
    t->m_resizeTextMinSize = 8;
    t->m_resizeTextMaxSize = 60;
    const TextLayout l = t->Layout({150, 40});
    // Both comparisons are strict: landing on 8 or 60 would mean that a limit had decided the size
    // and not the box.
    EXPECT_GT(l.fontSize, 8.f);
    EXPECT_LT(l.fontSize, 60.f);
    for (const auto& line : l.lines) EXPECT_LE(line.width, 150.f);
    EXPECT_LE(l.height, 40.f);
    // One size larger does not fit.
    t->m_resizeTextForBestFit = false;
    // Best fit is off here, so this size is used as given. Too much height, a dropped line or a
    // line wider than 150 each count as not fitting, because any one of them is reason enough for
    // the search to reject the size.
    t->SetFontSize(static_cast<int>(l.fontSize) + 1);
    const TextLayout bigger = t->Layout({150, 40});
    bool overflows = bigger.height > 40.f || bigger.truncated;
    for (const auto& line : bigger.lines) overflows = overflows || line.width > 150.f;
    EXPECT_TRUE(overflows);
}

// Known tags are removed from the text and leave no glyph behind, so glyph 1 is the letter b. An
// unrecognised tag is kept as typed, and with rich text off the known ones are too.
TEST_F(UiText, RichTextTagsColourRunsAndUnknownTagsStayVisible) {
    Text* t = MakeText("a<color=#00FF00>b</color><b>c</b><wave>", {600, 100});
    TextLayout l = t->Layout({600, 100});
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].text, U"abc<wave>");
    ASSERT_GE(l.lines[0].glyphs.size(), 3u);
    // The letter before the tag carries no colour of its own, which lets the component's colour
    // apply to it.
    EXPECT_FALSE(l.lines[0].glyphs[0].hasColor);
    EXPECT_TRUE(l.lines[0].glyphs[1].hasColor);
    EXPECT_EQ(l.lines[0].glyphs[1].color, Color(0, 1, 0, 1));
    t->SetSupportRichText(false);
    EXPECT_EQ(t->Layout({600, 100}).lines[0].text, U"a<color=#00FF00>b</color><b>c</b><wave>");
}

TEST_F(UiText, AlignmentPlacesLinesInTheBox) {
    Text* t = MakeText("hi", {200, 100});
    t->SetAlignment(TextAnchor::UpperLeft);
    const auto left = t->Layout({200, 100}).lines[0];
    t->SetAlignment(TextAnchor::LowerRight);
    const auto right = t->Layout({200, 100}).lines[0];
    t->SetAlignment(TextAnchor::MiddleCenter);
    const auto centre = t->Layout({200, 100}).lines[0];
    // The margin of 3 is there because the ink of a glyph does not start or end exactly at the
    // edge of its advance.
    EXPECT_NEAR(left.glyphs.front().min.x, 0.f, 3.f);
    EXPECT_NEAR(right.glyphs.back().max.x, 200.f, 3.f);
    EXPECT_NEAR((centre.glyphs.front().min.x + centre.glyphs.back().max.x) * 0.5f, 100.f, 3.f);
    // Y grows upwards in the layout, so the upper line has the largest baseline.
    EXPECT_GT(left.baseline, centre.baseline);
    EXPECT_GT(centre.baseline, right.baseline);
}

class UiDraw : public UiFixture {
protected:
    // Builds into a fresh list on demand, independent of the render phase, so consecutive calls
    // reflect changes made between them.
    UIDrawList Draw() {
        UIDrawList list;
        UISystem::Current()->BuildDrawList(list);
        return list;
    }
};

TEST_F(UiDraw, QuadsComeInDrawingOrderWithGroupAlphaApplied) {
    RectTransform* back = MakeRect("Back", m_canvas, {0, 0}, {100, 100});
    auto* backImage = back->gameObject()->AddComponent<Image>();
    backImage->SetColor({1, 0, 0, 1});
    RectTransform* front = MakeRect("Front", m_canvas, {50, 50}, {100, 100});
    front->gameObject()->AddComponent<Image>()->SetColor({0, 0, 1, 0.8f});
    front->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    const UIDrawList list = Draw();
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_EQ(list.quads[0].sourceId, back->gameObject()->GetInstanceID());
    EXPECT_EQ(list.quads[0].position[0], glm::vec2(0, 0));
    // Corners 0 and 2 are opposite ones, lower left and upper right, and together they give the
    // whole rectangle.
    EXPECT_EQ(list.quads[0].position[2], glm::vec2(100, 100));
    // The image's alpha of 0.8 is multiplied by the group's 0.5. An image without a sprite has no
    // texture and is drawn as plain colour.
    EXPECT_FLOAT_EQ(list.quads[1].color.a, 0.4f);
    EXPECT_EQ(list.quads[1].texture, nullptr);
}

TEST_F(UiDraw, AFilledImageShowsOnlyItsFill) {
    RectTransform* bar = MakeRect("Bar", m_canvas, {0, 0}, {200, 20});
    auto* img = bar->gameObject()->AddComponent<Image>();
    img->SetType(Image::Type::Filled);
    img->SetFillAmount(0.25f);
    UIDrawList list = Draw();
    ASSERT_EQ(list.quads.size(), 1u);
    EXPECT_EQ(list.quads[0].position[2], glm::vec2(50, 20));
    // The texture coordinate stops at the same quarter as the 50 of 200 units, so the picture is
    // cut off and not squeezed.
    EXPECT_EQ(list.quads[0].uv[2], glm::vec2(0.25f, 1));
    img->SetFillAmount(2.f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.f);
    // NaN fails every ordinary comparison, so a plain clamp could let it through into the vertex
    // positions. It has to become 0, and a fill of 0 produces no quad at all.
    img->SetFillAmount(NAN);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.f);
    EXPECT_TRUE(Draw().quads.empty());
    img->m_fillMethod = Image::FillMethod::Radial360;
    img->SetFillAmount(0.5f);
    list = Draw();
    EXPECT_EQ(list.quads.size(),
              3u);  // top to the right corner, to the lower-right corner, to the bottom
}

// The space moves the pen but has nothing to draw, so three characters give two quads. The quads
// share the font's atlas texture and take the component's colour.
TEST_F(UiDraw, TextDrawsOneGlyphQuadPerVisibleCharacter) {
    RectTransform* rt = MakeRect("Score", m_canvas, {0, 0}, {300, 60});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText("A B");
    t->SetColor({1, 1, 0, 1});
    const UIDrawList list = Draw();
    ASSERT_EQ(list.quads.size(), 2u);
    for (const auto& q : list.quads) {
        EXPECT_TRUE(q.isGlyph);
        EXPECT_EQ(q.texture, Font::Default()->atlas());
        EXPECT_EQ(q.color, Color(1, 1, 0, 1));
    }
}

// The 300 x 300 image still yields one quad; it carries the mask's rectangle as its clip.
// Disabling the canvas removes the quads themselves.
TEST_F(UiDraw, MasksClipAndDisabledCanvasesHide) {
    RectTransform* view = MakeRect("View", m_canvas, {0, 0}, {100, 100});
    view->gameObject()->AddComponent<RectMask2D>();
    RectTransform* inner = MakeRect("Inner", view, {0, 0}, {300, 300});
    inner->gameObject()->AddComponent<Image>();
    UIDrawList list = Draw();
    ASSERT_EQ(list.quads.size(), 1u);
    EXPECT_EQ(list.quads[0].clip, glm::vec4(0, 0, 100, 100));
    m_canvas->SetEnabled(false);
    EXPECT_TRUE(Draw().quads.empty());
}

TEST_F(UiDraw, TheRenderPhaseBuildsTheListEachFrame) {
    RectTransform* rt = MakeRect("Dot", m_canvas, {0, 0}, {10, 10});
    rt->gameObject()->AddComponent<Image>();
    int presented = 0;
    // The presenter receives the finished list once per frame. One visible image over three steps
    // adds up to 3, and the count of 1 afterwards shows that the list is rebuilt each frame and
    // does not accumulate.
    UISystem::Current()->SetPresenter(
        [&presented](const UIDrawList& l) { presented += static_cast<int>(l.quads.size()); });
    Step(3);
    EXPECT_EQ(presented, 3);
    EXPECT_EQ(UISystem::Current()->drawList().quads.size(), 1u);
}

}  // namespace
}  // namespace EngineTest
