// The UI demo scene of the game's assets, played with taps: the panel animates in, hides and
// comes back, and its buttons play sounds.

#include "UiTestSupport.h"
#include "engine/Scene.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/CanvasGroup.h"

using namespace Engine;

namespace EngineTest {
namespace {

class UiDemoScene : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Assets::SetRoot(Engine::Assets::DefaultRoot());
        Screen::SetSize(720, 1280);
        ASSERT_TRUE(SceneManager::LoadSceneNow("UIDemo"));
        for (GameObject* go : m_world->AllObjects()) {
            if (go->name() == "Panel") m_panel = go;
            if (go->name() == "Speaker") m_speaker = go->GetComponent<AudioSource>();
        }
        ASSERT_NE(m_panel, nullptr);
        ASSERT_NE(m_speaker, nullptr);
    }
    void TapButton(const std::string& path) {
        Transform* t = m_panel->transform()->root()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        const glm::vec2 at = t->GetComponent<RectTransform>()->ScreenRect().center();
        Input::FeedPointerDown(at);
        Step();
        Input::FeedPointerUp(at);
        Step();
    }
    bool PanelIn(const std::string& state) const {
        return m_panel->GetComponent<Animator>()->GetCurrentAnimatorStateInfo().IsName(state);
    }
    GameObject* m_panel = nullptr;
    AudioSource* m_speaker = nullptr;
};

TEST_F(UiDemoScene, ThePanelAnimatesInHidesAndComesBackWithSounds) {
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    Step(60);  // one second: the intro is done
    EXPECT_TRUE(PanelIn("Idle"));
    EXPECT_FLOAT_EQ(m_panel->GetComponent<CanvasGroup>()->alpha(), 1.f);

    TapButton("Panel/PlaySound");
    EXPECT_TRUE(m_speaker->isPlaying());

    TapButton("Panel/Hide");
    EXPECT_TRUE(PanelIn("Outro"));
    Step(40);
    EXPECT_FLOAT_EQ(m_panel->GetComponent<CanvasGroup>()->alpha(), 0.f);
    // Hidden, it no longer takes taps: the button under it does nothing.
    TapButton("Panel/Hide");
    EXPECT_TRUE(PanelIn("Outro"));

    TapButton("Footer/Show");
    EXPECT_TRUE(PanelIn("Intro"));
    Step(60);
    EXPECT_TRUE(PanelIn("Idle"));
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace EngineTest
