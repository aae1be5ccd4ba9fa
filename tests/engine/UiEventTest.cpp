// Pointer delivery: which element gets the press and the click, and what blocks it.

#include <SDL2/SDL.h>

#include <cstdio>

#include "UiTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/WindowEvents.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/Toggle.h"

using namespace Engine;

namespace EngineTest {
namespace {

class UiEvents : public UiFixture {};

// The buttons cover 100 to 300 and 150 to 350 on both axes, so (160, 160) lies in both and (110,
// 110) in the first alone. Each tap must yield a single click: the topmost element takes it and
// the one underneath hears nothing.
TEST_F(UiEvents, TheLaterSiblingIsOnTopAndTakesTheClick) {
    std::vector<std::string> clicks;
    MakeButton("Under", m_canvas, {100, 100}, {200, 200}, &clicks);
    MakeButton("Over", m_canvas, {150, 150}, {200, 200}, &clicks);
    Tap({160, 160});  // inside both
    Tap({110, 110});  // only inside the lower one
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under"}));
}

// Both buttons fill the same square on separate canvases. By creation order Bottom would come out
// on top; the sorting order of 5 has to outweigh that.
TEST_F(UiEvents, CanvasSortingBeatsHierarchyOrder) {
    std::vector<std::string> clicks;
    Canvas* top = MakeCanvas("Top");
    top->SetSortingOrder(5);
    Canvas* bottom = MakeCanvas("Bottom");  // created later, but sorted below
    MakeButton("OnTop", top, {0, 0}, {100, 100}, &clicks);
    MakeButton("OnBottom", bottom, {0, 0}, {100, 100}, &clicks);
    Tap({50, 50});
    EXPECT_EQ(clicks, std::vector<std::string>{"OnTop"});
}

TEST_F(UiEvents, SortingLayerOutranksSortingOrder) {
    // A layer's place in this list is its rank, so Popups sorts above Default whatever the order
    // numbers within the layers say. Here order 100 on the default layer must lose to a canvas on
    // Popups with no order set.
    SortingLayers::SetLayers({"Default", "Popups"});
    std::vector<std::string> clicks;
    Canvas* popups = MakeCanvas("Popups");
    popups->SetSortingLayerName("Popups");
    Canvas* high = MakeCanvas("HighOrder");
    high->SetSortingOrder(100);
    MakeButton("Popup", popups, {0, 0}, {100, 100}, &clicks);
    MakeButton("High", high, {0, 0}, {100, 100}, &clicks);
    Tap({50, 50});
    // The layer list is shared state outside the fixture's objects, so it is put back before the
    // test ends.
    SortingLayers::SetLayers({"Default"});
    EXPECT_EQ(clicks, std::vector<std::string>{"Popup"});
}

// The same group is switched between two taps at the same point. With blocking off, the raycast
// passes over Above and reaches Below; with blocking on again, Above takes the click, which shows
// that the flag is read at the time of the tap and is not fixed when the group is added.
TEST_F(UiEvents, AGroupThatDoesNotBlockRaycastsLetsThePointerThrough) {
    std::vector<std::string> clicks;
    MakeButton("Below", m_canvas, {0, 0}, {300, 300}, &clicks);
    Button* above = MakeButton("Above", m_canvas, {0, 0}, {300, 300}, &clicks);
    auto* group = above->gameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    Tap({10, 10});
    group->SetBlocksRaycasts(true);
    Tap({10, 10});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Below", "Above"}));
}

// Not interactable differs from not blocking: the inner button is still hit and still shields
// Below, but it neither clicks nor becomes selected. The flag sits on the panel and reaches the
// button through its ancestors, as IsInteractable confirms.
TEST_F(UiEvents, ANonInteractableGroupSwallowsTheClickWithoutClicking) {
    std::vector<std::string> clicks;
    MakeButton("Below", m_canvas, {0, 0}, {300, 300}, &clicks);
    RectTransform* panel = MakeRect("Panel", m_canvas, {0, 0}, {300, 300});
    panel->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    Button* inner = MakeButton("Inner", panel, {0, 0}, {300, 300}, &clicks);
    Tap({10, 10});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(inner->IsInteractable());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
}

// Combined multiplies alpha and merges flags up the hierarchy until it meets a group that ignores
// its parents. Without that stop the inner result would be 0.8 x 0.5 = 0.4 and not interactable.
TEST_F(UiEvents, GroupsAboveAnIgnoringGroupAreNotConsulted) {
    RectTransform* outer = MakeRect("Outer", m_canvas, {0, 0}, {300, 300});
    auto* og = outer->gameObject()->AddComponent<CanvasGroup>();
    og->SetInteractable(false);
    og->SetAlpha(0.5f);
    RectTransform* inner = MakeRect("Inner", outer, {0, 0}, {300, 300});
    auto* ig = inner->gameObject()->AddComponent<CanvasGroup>();
    ig->m_ignoreParentGroups = true;
    ig->SetAlpha(0.8f);
    const CanvasGroup::Effect e = CanvasGroup::Combined(inner->gameObject());
    EXPECT_TRUE(e.interactable);
    EXPECT_FLOAT_EQ(e.alpha, 0.8f);
    EXPECT_FLOAT_EQ(CanvasGroup::Combined(outer->gameObject()).alpha, 0.5f);
}

// Two different reasons to be passed over, both stacked above Below: Inactive is switched off as
// an object, while Decal is still active but its image has opted out of raycasts. The tap must
// fall through both.
TEST_F(UiEvents, HiddenAndNonTargetGraphicsAreNotHit) {
    std::vector<std::string> clicks;
    MakeButton("Below", m_canvas, {0, 0}, {300, 300}, &clicks);
    Button* inactive = MakeButton("Inactive", m_canvas, {0, 0}, {300, 300}, &clicks);
    inactive->gameObject()->SetActive(false);
    Button* decal = MakeButton("Decal", m_canvas, {0, 0}, {300, 300}, &clicks);
    decal->GetComponent<Image>()->SetRaycastTarget(false);
    Tap({10, 10});
    EXPECT_EQ(clicks, std::vector<std::string>{"Below"});
}

// The press lands on A and the release on B. Neither may click: A did not get the release, and B
// did not get the press.
TEST_F(UiEvents, AClickNeedsTheReleaseOverThePressedElement) {
    std::vector<std::string> clicks;
    MakeButton("A", m_canvas, {0, 0}, {100, 100}, &clicks);
    MakeButton("B", m_canvas, {200, 0}, {100, 100}, &clicks);
    Input::FeedPointerDown({50, 50});
    Step();
    Input::FeedPointerMove({250, 50});
    Step();
    Input::FeedPointerUp({250, 50});
    Step();
    EXPECT_TRUE(clicks.empty());
}

// The label is the topmost hit at (20, 20) but has nothing to handle a click, so the event has to
// climb to the nearest ancestor that does. Decorating a button with images therefore must not make
// it deaf.
TEST_F(UiEvents, TheClickReachesTheButtonThroughItsLabel) {
    std::vector<std::string> clicks;
    Button* b = MakeButton("Play", m_canvas, {0, 0}, {200, 100}, &clicks);
    RectTransform* label = MakeRect("Label", b, {10, 10}, {100, 50});
    label->gameObject()->AddComponent<Image>();  // a raycast target without a handler
    Tap({20, 20});
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

// World code checks in its Update whether the UI took the pointer this frame.
class WorldTouch : public Behaviour {
public:
    // The answer is read in the very frame of the press, so the event system must have processed
    // the pointer before behaviours are updated; otherwise a press on a button would be counted as
    // a world press.
    void Update() override {
        if (Input::GetMouseButtonDown(0)) {
            EventSystem* es = EventSystem::current();
            (es && es->IsPointerOverGameObject() ? uiPresses : worldPresses) += 1;
        }
    }
    int uiPresses = 0;
    int worldPresses = 0;
};

// One tap falls on the button and one on empty screen, so the counters must end at one each. A
// wrong order between the UI and Update would show up as two world presses.
TEST_F(UiEvents, TheUiHearsThePointerBeforeWorldCodeAndReportsIt) {
    std::vector<std::string> clicks;
    MakeButton("Fire", m_canvas, {0, 0}, {100, 100}, &clicks);
    auto* world = GameObject::Create("Touch")->AddComponent<WorldTouch>();
    Step();
    Tap({50, 50});
    Tap({500, 500});
    EXPECT_EQ(world->uiPresses, 1);
    EXPECT_EQ(world->worldPresses, 1);
    EXPECT_EQ(clicks, std::vector<std::string>{"Fire"});
}

// Selection follows the press: a hit on a selectable makes its object current, and a press that
// hits nothing resets the selection to null.
TEST_F(UiEvents, PressingSelectsTheSelectableAndPressingElsewhereClearsIt) {
    Button* b = MakeButton("Pick", m_canvas, {0, 0}, {100, 100}, nullptr);
    EventSystem* es = EventSystem::current();
    Tap({50, 50});
    EXPECT_EQ(es->currentSelectedGameObject(), b->gameObject());
    Tap({400, 400});
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
}

// The handler destroys the object that owns the very event being invoked, so the event system must
// not go on using the button, or keep it selected, once the callback returns.
TEST_F(UiEvents, AButtonDestroyedByItsOwnClickDoesNotCrashTheEventSystem) {
    Button* b = MakeButton("Close", m_canvas, {0, 0}, {100, 100}, nullptr);
    // A Ref turns false once its object is destroyed, which a raw pointer could not report; the
    // handler holds its own copy of it.
    Ref<GameObject> go = b->gameObject();
    int clicks = 0;
    b->onClick.Add(HandlerKey(b), [go, &clicks] {
        ++clicks;
        Object::DestroyImmediate(go.Get());
    });
    Tap({50, 50});
    // The button is gone by now, so this tap finds nothing and the count stays at 1.
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(go);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
}

// The toggle starts out on, so the first tap reports false and hides the checkmark, and the second
// reports true. The callback receives the value after the flip.
TEST_F(UiEvents, ToggleFlipsOnClickAndReportsTheNewValue) {
    RectTransform* rt = MakeRect("Sound", m_canvas, {0, 0}, {100, 100});
    rt->gameObject()->AddComponent<Image>();
    auto* toggle = rt->gameObject()->AddComponent<Toggle>();
    RectTransform* mark = MakeRect("Check", rt, {0, 0}, {10, 10});
    toggle->m_checkmark = mark->gameObject();
    std::vector<bool> values;
    toggle->onValueChanged.Add(HandlerKey(toggle), [&values](bool v) { values.push_back(v); });
    Step();
    Tap({50, 50});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->gameObject()->activeSelf());
    Tap({50, 50});
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
}

// Filtering is applied character by character against the text accepted so far, and the end-edit
// callback fires when a tap elsewhere takes the selection away, carrying the filtered text.
TEST_F(UiEvents, InputFieldFiltersByContentTypeAndEndsEditWhenDeselected) {
    RectTransform* rt = MakeRect("Age", m_canvas, {0, 0}, {200, 50});
    rt->gameObject()->AddComponent<Image>();
    auto* field = rt->gameObject()->AddComponent<InputField>();
    field->SetContentType(InputField::ContentType::IntegerNumber);
    field->m_characterLimit = 4;
    std::vector<std::string> ended;
    field->onEndEdit.Add(HandlerKey(field), [&ended](const std::string& t) { ended.push_back(t); });
    field->AppendText("12");  // not focused yet: ignored
    Tap({10, 10});
    ASSERT_TRUE(field->isFocused());
    // The leading minus is accepted, then 4; the letter a is dropped; 5 is accepted; the second
    // minus is dropped because it is not at the start; 6 brings the length to the limit of 4, so 7
    // and 8 are refused.
    field->AppendText("-4a5-678");
    EXPECT_EQ(field->text(), "-456");
    Tap({600, 600});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"-456"});
}

// The same field driven through the input queue instead of AppendText. Text fed before the field
// has focus must be lost, not saved up for the moment it gains focus.
TEST_F(UiEvents, AFocusedInputFieldTakesTypedTextBackspaceAndReturn) {
    RectTransform* rt = MakeRect("Name", m_canvas, {0, 0}, {200, 50});
    rt->gameObject()->AddComponent<Image>();
    auto* field = rt->gameObject()->AddComponent<InputField>();
    std::vector<std::string> ended;
    field->onEndEdit.Add(HandlerKey(field), [&ended](const std::string& t) { ended.push_back(t); });
    Input::FeedText("ignored");  // not focused
    Step();
    Tap({10, 10});
    // The escaped pair is the two UTF-8 bytes of one letter, so the text holds four characters in
    // five bytes. Backspace removes the exclamation mark and must leave that pair whole.
    Input::FeedText("Zo\xc3\xab!");
    Step();
    Input::FeedKey(KeyCode::Backspace);
    Step();
    EXPECT_EQ(field->text(), "Zo\xc3\xab");
    // Return finishes the edit in this field: it drops focus and reports the text without a line
    // break added.
    Input::FeedKey(KeyCode::Return);
    Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Zo\xc3\xab"});
}

// Works below the UI, from SDL events to the Input state. Typed text accumulates over the frame,
// and Backspace is reported as a key without shortening that text, since applying it is the
// field's job. It must not count as the Back action either, and EndFrame empties the typed text so
// that it is not delivered twice.
TEST(UiInputField, TheWindowFeedsTypedTextAndEditingKeys) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "ab");
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_BACKSPACE;
    back.key.repeat = 1;  // held: repeats delete again
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.sym = SDLK_RETURN;
    for (const SDL_Event& e : {text, text, back, enter})
        WindowEvents::Handle(e, {100, 100}, {100, 100});
    EXPECT_EQ(Input::InputString(), "abab");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(Input::BackPressed());
    Input::EndFrame();
    EXPECT_TRUE(Input::InputString().empty());
}

// Accepts is a static rule that needs no field: it takes the existing text, the insertion position
// and the candidate character. Several rows come in pairs where the same character changes its
// verdict with the text before it, such as a minus in an empty number and after a digit.
TEST(UiInputField, ContentTypesAcceptWhatTheirNameSays) {
    using CT = InputField::ContentType;
    struct Case {
        CT type;
        std::u32string before;
        char32_t c;
        bool accepted;
    } cases[] = {
        {CT::IntegerNumber, U"", U'-', true},
        {CT::IntegerNumber, U"1", U'-', false},
        {CT::DecimalNumber, U"1.5", U'.', false},
        {CT::DecimalNumber, U"1", U'.', true},
        {CT::Alphanumeric, U"", U'_', false},
        {CT::Pin, U"", U'a', false},
        {CT::EmailAddress, U"a@b", U'@', false},
        {CT::EmailAddress, U"a", U'@', true},
        {CT::Name, U"Jo", U' ', true},
        {CT::Name, U"Jo", U'3', false},
        {CT::Standard, U"", U'\n', false},
        {CT::Standard, U"", U'\u00e9', true},
    };
    for (const Case& c : cases) {
        // The position is the length of the existing text, so each case tests a character typed at
        // the end.
        EXPECT_EQ(InputField::Accepts(c.type, c.before, c.before.size(), c.c), c.accepted)
            << "type " << static_cast<int>(c.type) << " char " << static_cast<int>(c.c);
    }
}

// The content is 600 high at y -400, so its top edge sits at 200, level with the top of the view.
// The item spans 500 to 600 in the content, which is 100 to 200 on the canvas, and the press at y
// 150 lands on it.
TEST_F(UiEvents, DraggingAScrollViewMovesItsContentAndCancelsTheButtonPress) {
    RectTransform* view = MakeRect("View", m_canvas, {0, 0}, {200, 200});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = MakeRect("Content", view, {0, -400}, {200, 600});  // top aligned
    scroll->m_content = content;
    // With inertia off the content rests where the pointer left it, so positions can be compared
    // closely.
    scroll->m_inertia = false;
    std::vector<std::string> clicks;
    MakeButton("Item", content, {0, 500}, {200, 100}, &clicks);  // visible at the top
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);

    Input::FeedPointerDown({100, 150});
    Step();
    // Five moves of 20 make 100 units upwards. The content must follow the full distance, so the
    // stretch needed to recognise a drag is not lost, and the button must give up its press even
    // though it moved along under the pointer.
    for (int i = 1; i <= 5; ++i) {
        Input::FeedPointerMove({100, 150.f + 20.f * i});
        Step();
    }
    Input::FeedPointerUp({100, 250});
    Step();
    EXPECT_TRUE(clicks.empty());
    EXPECT_NEAR(content->anchoredPosition().y, -400 + 100, 0.01f);

    // Dragging far beyond the end stops at the content's lower edge.
    Input::FeedPointerDown({100, 10});
    Step();
    Input::FeedPointerMove({100, 190});
    Step();
    // The pointer has left the view, yet the drag goes on. Unclamped, the content would end far
    // above 0, the position where its lower edge meets the view's.
    Input::FeedPointerMove({100, 1000});
    Step();
    Input::FeedPointerUp({100, 1000});
    Step();
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.f, 1e-4f);
    // Masked out: the item has scrolled above the view, so a tap there hits nothing of it.
    EXPECT_TRUE(EventSystem::current()->RaycastAll({100, 650}).empty());
}

// The template itself lists the calls, as targets and operation names. One of the names is
// unknown: it must be reported in the log without stopping the others, so the speaker still plays
// and the hint is still hidden.
TEST_F(UiEvents, AButtonsFileCallsRunNamedOperationsOnTheirTargets) {
    GameObject* button =
        Instantiate(Resources::LoadTemplate("UI/SoundButton"), m_canvas->transform());
    ASSERT_NE(button, nullptr);
    auto* speaker = button->transform()->Find("Speaker")->GetComponent<AudioSource>();
    GameObject* hint = button->transform()->Find("Hint")->gameObject();
    Step();
    Tap({20, 20});
    EXPECT_TRUE(speaker->isPlaying());
    EXPECT_FALSE(hint->activeSelf());
    bool warned = false;
    for (const auto& [level, line] : m_log)
        warned = warned || line.find("NoSuchOperation") != std::string::npos;
    EXPECT_TRUE(warned);
}

// Checks that values, references and child objects from the template arrive in the instance, and
// that a sprite whose texture cannot be found degrades to the placeholder with an error instead of
// failing the load.
TEST_F(UiEvents, ATemplateWithUiComponentsLoadsAndWorks) {
    GameObject* proto = Resources::LoadTemplate("UI/Panel");
    ASSERT_NE(proto, nullptr);
    GameObject* panel = Instantiate(proto, m_canvas->transform());
    ASSERT_NE(panel, nullptr);
    auto* rt = panel->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(10, 20));
    // The canvas is 720 wide, so the centre is at 360 + 10 = 370 and a width of 680 runs from 30
    // to 710. Vertically, 200 about a centre at 20 runs from -80 to 120.
    EXPECT_EQ(rt->CanvasRect(), (UIRect{{30, -80}, {680, 200}}));  // centre pivot at y 20
    EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->alpha(), 0.5f);
    auto* image = panel->GetComponent<Image>();
    EXPECT_EQ(image->color(), Color(1, 0, 0, 1));
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->texture(), Texture2D::Missing());  // a visible checker, reported
    EXPECT_FALSE(Errors().empty());
    Transform* ok = panel->transform()->Find("OK");
    ASSERT_NE(ok, nullptr);
    auto* button = ok->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // The reference must point to the image on the instance's own OK object, not to the one in the
    // template it was copied from.
    EXPECT_EQ(button->m_targetGraphic.Get(), ok->GetComponent<Image>());
    bool clicked = false;
    button->onClick.Add(HandlerKey(button), [&clicked] { clicked = true; });
    Step();
    // The tap point is taken from the laid-out rectangle, so the button may move in the template
    // without breaking this test.
    const UIRect okRect = ok->GetComponent<RectTransform>()->ScreenRect();
    Tap(okRect.center());
    EXPECT_TRUE(clicked);
}

}  // namespace
}  // namespace EngineTest
