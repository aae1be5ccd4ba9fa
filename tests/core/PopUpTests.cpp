// Pop-ups on the root canvas: showing from the packaged templates, counting, the outro before the
// closed callback, closing once, the back button, the information pop-up's body text and the
// no-connection pop-up's re-test.

#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Audio/AudioSoundList.h"
#include "core/Events/CoreEvents.h"
#include "core/Events/UIEvents.h"
#include "core/Interface/CoreUIInterface.h"
#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"
#include "core/UI/CoreUI.h"
#include "core/UI/PopUpBase.h"
#include "core/UI/PopUpForceConnection.h"
#include "core/UI/PopUpInfo.h"
#include "engine/animation/Animator.h"
#include "engine/io/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/ServiceDoubles.h"

namespace CoreTest {
namespace {

using TNCore::Events::CoreEvents;
using TNCore::Events::UIEvents;
using TNCore::Interface::CoreUIInterface;
using TNCore::UI::PopUpBase;
using TNCore::UI::PopUpForceConnection;
using TNCore::UI::PopUpInfo;

// Shows, closes and destroys pop-ups on a canvas built for the test and checks the order of
// everything that can be observed. The fixture gives canvas and templates to the interface, the
// interface to the core UI, and registers that together with the network gate and the sound probe
// in the locator, through which the pop-ups reach them. Events, sounds and some callbacks write to
// one shared list, so a single comparison covers their order across sources. Time moves only
// through Step, at sixty frames a second, so a test has to step through an outro before it looks
// at the result.
constexpr const char* INFO_TEMPLATE = "Popups/PopUpInfo";
constexpr const char* FORCE_TEMPLATE = "Popups/PopUpForceConnection";
// The audio service as the pop-ups reach it: every clip played, with its channel.
class SoundProbe : public TestSupport::AudioManagerDouble {
public:
    // The base class gets no journal, since Play writes to the given list instead. The list is not
    // owned and must outlive the probe.
    explicit SoundProbe(std::vector<std::string>* heard)
        : TestSupport::AudioManagerDouble(nullptr), m_heard(heard) {
        // Only the clip that closing a pop-up plays is given a path; the expected sound lines are
        // built from it.
        list.ButtonNegative = TNAudio::AudioClipReference::FromAsset("Sounds/ButtonNegative.wav");
    }
    // One line per clip, such as "sound Sounds/ButtonNegative.wav channel 2 forced". Delay, pitch
    // and the completion callback are ignored, so code that waits for that callback would never go
    // on.
    void Play(const TNAudio::AudioClipReference& clip, int channel, std::uint64_t delay, bool force,
              bool looping, std::function<void()>, float pitch) override {
        m_heard->push_back("sound " + clip.audioClip.path + " channel " + std::to_string(channel) +
                           (force ? " forced" : "") + (looping ? " looping" : ""));
    }
    TNAudio::AudioSoundList* GetAudioSoundList() override { return &list; }
    TNAudio::AudioSoundList list;

private:
    std::vector<std::string>* m_heard;
};

constexpr int OUTRO_FRAMES = 30;  // the outro lasts 0.25 s: half a second of frames ends it

// A root canvas and the core UI built from the scene interface, as the start-up sequence builds
// them, with the packaged pop-up templates; the pop-up events are recorded.
class PopUpTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        Engine::GameObject* canvasObject = Engine::GameObject::Create("Canvas");
        m_canvas = canvasObject->AddComponent<Engine::Canvas>();
        Engine::GameObject* interfaceObject = Engine::GameObject::Create("CoreUIInterface");
        m_interface = interfaceObject->AddComponent<CoreUIInterface>();
        m_interface->m_canvas = m_canvas;
        m_interface->m_infoPopUp = Engine::Resources::LoadTemplate(INFO_TEMPLATE);
        m_interface->m_forceConnectionPopUp = Engine::Resources::LoadTemplate(FORCE_TEMPLATE);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // template that did not load.
        ASSERT_NE(m_interface->m_infoPopUp.Get(), nullptr);
        ASSERT_NE(m_interface->m_forceConnectionPopUp.Get(), nullptr);
        m_coreUI.Initialise(m_interface);
        // The gate starts offline, which keeps the no-connection pop-up open until a test switches
        // this off.
        m_gate.airplane = true;
        TNCore::Revovavo::Instance().InitialiseCoreRevovavo(nullptr, nullptr, nullptr, nullptr,
                                                            &m_coreUI, &m_gate);
        TNCore::Revovavo::Instance().InitialiseAudioRevovavo(&m_audio);
        // Each handler has its own number in the key, so the four registrations made for the same
        // fixture stay apart.
        CoreEvents::PopupShown().Add(Engine::HandlerKey(this, 1), [this](PopUpBase* p) {
            m_events.push_back("shown " + p->gameObject()->name());
        });
        CoreEvents::PopupClosed().Add(Engine::HandlerKey(this, 2), [this](PopUpBase* p) {
            m_events.push_back("closed " + p->gameObject()->name());
        });
        UIEvents::PopUpShown().Add(Engine::HandlerKey(this, 3), [this](int count) {
            m_events.push_back("count up " + std::to_string(count));
        });
        UIEvents::PopUpClosed().Add(Engine::HandlerKey(this, 4), [this](int count) {
            m_events.push_back("count down " + std::to_string(count));
        });
    }

    template <class T>
    T* Show(const char* path, std::function<void()> onClosed = nullptr) {
        // Gives null when nothing could be shown, so callers check the result before using it.
        return PopUpBase::ShowPopup<T>(path, std::move(onClosed));
    }
    static std::string Body(PopUpInfo* popup) { return popup->m_bodyText->text(); }
    // The child drawn last, and so on top. An empty canvas gives null, because the index would
    // otherwise be -1.
    Engine::GameObject* LastCanvasChild() const {
        const int n = m_canvas->gameObject()->ChildCount();
        return n ? m_canvas->gameObject()->ChildAt(n - 1) : nullptr;
    }

    Engine::Canvas* m_canvas = nullptr;
    CoreUIInterface* m_interface = nullptr;
    TNCore::UI::CoreUI m_coreUI;
    TestSupport::NetworkSettingsManagerDouble m_gate{nullptr};
    std::vector<std::string> m_events;
    // Holds the address of m_events and is therefore declared after it, so that it is destroyed
    // first.
    SoundProbe m_audio{&m_events};
};

TEST_F(PopUpTest, AShownPopUpIsTheCanvasLastChildCountedAndAnnounced) {
    // An ordinary child is placed first, so being the last child really shows that the pop-up was
    // put above existing content.
    Engine::GameObject::Create("Screen", m_canvas->transform());
    PopUpInfo* first = Show<PopUpInfo>(INFO_TEMPLATE);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LastCanvasChild(), first->gameObject());
    PopUpInfo* second = Show<PopUpInfo>(INFO_TEMPLATE);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(LastCanvasChild(), second->gameObject()) << "the newest pop-up is drawn on top";
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);
    EXPECT_TRUE(PopUpBase::IsTherePopupActive());
    // For each pop-up the shown event comes before the count, and the count already includes the
    // new one: 1 after the first, 2 after the second.
    const std::vector<std::string> expected = {"shown PopUpInfo(Clone)", "count up 1",
                                               "shown PopUpInfo(Clone)", "count up 2"};
    EXPECT_EQ(m_events, expected);
    // The message reads the first warning only if there is one, as front() on an empty list is
    // undefined.
    EXPECT_TRUE(Warnings().empty()) << "the packaged templates load cleanly: "
                                    << (Warnings().empty() ? "" : Warnings().front());
}

TEST_F(PopUpTest, CloseRunsTheOutroBeforeTheCallbackThenDestroysAndUncounts) {
    int closed = 0;
    PopUpInfo* popup = Show<PopUpInfo>(
        INFO_TEMPLATE, [this, &closed] { ++closed, m_events.push_back("callback"); });
    ASSERT_NE(popup, nullptr);
    // The reference turns false when the object is destroyed, while the plain pointer would be
    // left dangling; after the outro only the reference may be looked at.
    Engine::Ref<PopUpInfo> ref(popup);
    Step(30);  // the intro has ended
    m_events.clear();

    popup->Close();
    EXPECT_EQ(m_events,
              std::vector<std::string>{"sound Sounds/ButtonNegative.wav channel 2 forced"})
        << "the sound plays at once";
    // Two frames are about 0.03 s of an outro that lasts 0.25 s, so the pop-up must still be
    // there.
    Step(2);
    EXPECT_EQ(closed, 0) << "the callback waits for the outro";
    EXPECT_TRUE(ref) << "a closing pop-up still exists";
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1) << "and is still counted";
    EXPECT_EQ(popup->GetComponent<TNCore::UI::UIAnimator>()->GetCurrentAnim(),
              PopUpBase::ANIM_OUTRO);

    Step(OUTRO_FRAMES);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    // The caller's callback comes first, then the closed event, then the new count. Code that
    // reacts to the count can rely on the callback having run.
    const std::vector<std::string> expected = {"sound Sounds/ButtonNegative.wav channel 2 forced",
                                               "callback", "closed PopUpInfo(Clone)",
                                               "count down 0"};
    EXPECT_EQ(m_events, expected);
}

TEST_F(PopUpTest, ASecondCloseChangesNothing) {
    int closed = 0;
    PopUpInfo* popup = Show<PopUpInfo>(INFO_TEMPLATE, [&closed] { ++closed; });
    ASSERT_NE(popup, nullptr);
    // Both calls come before any frame, so the second meets a pop-up that is already closing. A
    // repeated close would show as 2 callbacks or as a count of -1.
    popup->Close();
    popup->Close();
    Step(OUTRO_FRAMES);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST_F(PopUpTest, APopUpWhoseOutroCannotPlayClosesAtOnce) {
    int closed = 0;
    PopUpInfo* popup = Show<PopUpInfo>(INFO_TEMPLATE, [&closed] { ++closed; });
    ASSERT_NE(popup, nullptr);
    // The outro's end is what normally leads to the callback. With the animator off that end never
    // comes, so Close has to finish the work itself, before the next frame.
    popup->GetComponent<Engine::Animator>()->SetEnabled(false);
    popup->Close();
    EXPECT_EQ(closed, 1) << "a disabled animator plays no outro, so nothing may wait for it";
    Step();
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST_F(PopUpTest, WithoutACanvasNothingIsShownCountedOrLeftBehind) {
    // Cleared after Initialise and still effective: the canvas is looked up through the interface
    // when a pop-up is shown, not copied beforehand.
    m_interface->m_canvas = nullptr;
    int closed = 0;
    EXPECT_EQ(Show<PopUpInfo>(INFO_TEMPLATE, [&closed] { ++closed; }), nullptr);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(m_world->FindObjectOfType<PopUpInfo>(), nullptr) << "the clone is destroyed";
    // A frame gives any deferred destruction time to run. The pop-up was never counted, so
    // counting it down here would give -1.
    Step();
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0) << "its destruction does not count down";
    EXPECT_EQ(closed, 0);
}

// Covers a path that leads to no template and a template that lacks the requested component. In
// the second case the clone must not stay behind in the scene either.
TEST_F(PopUpTest, MissingTemplateOrComponentShowsNothing) {
    EXPECT_EQ(Show<PopUpInfo>("Popups/NoSuchPopUp"), nullptr);
    // The information template carries no no-connection pop-up.
    EXPECT_EQ(Show<PopUpForceConnection>(INFO_TEMPLATE), nullptr);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    EXPECT_EQ(m_world->FindObjectOfType<PopUpInfo>(), nullptr);
}

TEST_F(PopUpTest, TheBackButtonClosesOnlyASinglePopUpThatAllowsIt) {
    int closedA = 0, closedB = 0;
    PopUpInfo* a = Show<PopUpInfo>(INFO_TEMPLATE, [&closedA] { ++closedA; });
    PopUpInfo* b = Show<PopUpInfo>(INFO_TEMPLATE, [&closedB] { ++closedB; });
    ASSERT_TRUE(a && b);
    // With two pop-ups open the press is ignored altogether; it does not fall to the one on top.
    CoreEvents::SendSystemBackPressedEvent();
    Step(OUTRO_FRAMES);
    EXPECT_FALSE(a->IsClosing());
    EXPECT_FALSE(b->IsClosing());

    // Destroying one directly skips its callback but still lowers the count, which leaves a single
    // pop-up for the next press to close.
    Engine::Object::Destroy(b->gameObject());
    Step();
    CoreEvents::SendSystemBackPressedEvent();
    Step(OUTRO_FRAMES);
    EXPECT_EQ(closedA, 1);
    EXPECT_EQ(closedB, 0) << "a pop-up destroyed without Close gets no callback";
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);

    PopUpForceConnection* blocking = Show<PopUpForceConnection>(FORCE_TEMPLATE);
    ASSERT_NE(blocking, nullptr);
    // This pop-up is alone on the canvas, so the refusal is its own and not due to the rule about
    // several pop-ups.
    CoreEvents::SendSystemBackPressedEvent();
    EXPECT_FALSE(blocking->IsClosing()) << "the no-connection pop-up refuses the back button";
}

TEST_F(PopUpTest, TheInfoPopUpKeepsItsBodyUnlessGivenAnother) {
    // The expected text is read from the template, so the test keeps working when the packaged
    // wording changes.
    const std::string templateBody =
        m_interface->m_infoPopUp->GetComponent<PopUpInfo>()->m_bodyText->text();
    ASSERT_FALSE(templateBody.empty());
    struct Case {
        std::string overrideText;
        std::string expected;
    };
    for (const Case& c :
         {Case{"", templateBody}, Case{"No video right now.", "No video right now."}}) {
        m_coreUI.ShowInfoPopUp(nullptr, c.overrideText);
        // The pop-up of the previous case is still open, so the newest one is taken from the end
        // of the canvas.
        auto* popup = LastCanvasChild()->GetComponent<PopUpInfo>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Body(popup), c.expected) << "override '" << c.overrideText << "'";
    }
}

TEST_F(PopUpTest, TheCloseButtonClosesThePopUp) {
    int closed = 0;
    m_coreUI.ShowInfoPopUp([&closed] { ++closed; }, "");
    auto* popup = LastCanvasChild()->GetComponent<PopUpInfo>();
    ASSERT_NE(popup, nullptr);
    Engine::Button* button = popup->GetComponentInChildren<Engine::Button>();
    ASSERT_NE(button, nullptr);
    // Goes through the button's own press, which also proves that the packaged template has its
    // button wired to Close.
    button->Press();
    Step(OUTRO_FRAMES);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST_F(PopUpTest, TheNoConnectionPopUpRetestsEachSecondAndClosesOnceConnected) {
    int closed = 0;
    auto* popup = Show<PopUpForceConnection>(FORCE_TEMPLATE, [&closed] { ++closed; });
    ASSERT_NE(popup, nullptr);
    // The tests fall at 1 s and 2 s, and the next is due at 3 s.
    Step(150);  // 2.5 s offline: two tests, both offline
    EXPECT_FALSE(popup->IsClosing());

    m_gate.airplane = false;
    // 170 frames are 2.83 s, so the restored connection has not been noticed yet. The 15 frames
    // that follow bring it to 185, or 3.08 s, just past the third test.
    Step(20);  // the test at 3 s is still ahead
    EXPECT_FALSE(popup->IsClosing()) << "the connection is only looked at once a second";
    Step(15);
    EXPECT_TRUE(popup->IsClosing());
    Step(OUTRO_FRAMES);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST_F(PopUpTest, WithoutACoreUIDelegateTheInfoPopUpShowsNothing) {
    TNCore::UI::CoreUI coreUI;
    // Without an interface there is neither canvas nor template, so the request must end quietly
    // and the canvas query must give null.
    coreUI.Initialise(nullptr);
    coreUI.ShowInfoPopUp(nullptr, "text");
    EXPECT_EQ(coreUI.GetCanvas(), nullptr);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);

    // A destroyed interface object counts as none as well.
    Engine::Object::DestroyImmediate(m_interface->gameObject());
    m_coreUI.ShowInfoPopUp(nullptr, "text");
    EXPECT_EQ(m_coreUI.GetCanvas(), nullptr);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

}  // namespace
}  // namespace CoreTest
