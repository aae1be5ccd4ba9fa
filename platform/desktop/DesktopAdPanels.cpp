/*
 * Draws the ad mediation's current full-screen ad and banner as UI objects and sends presses back
 * to it. The mediation calls the Show, Update and Hide methods. These store the wanted state in
 * m_panel and m_banner, then call ApplyPanel, which makes the objects match, building them through
 * EnsureView when something must show. Button handlers and the idle timer call only the
 * mediation's Press methods and leave the stored state alone. AdPanelsView on the root object
 * supplies frame ticks and reports when the objects are destroyed.
 */
#include "platform/desktop/DesktopAdPanels.h"

#include <cmath>
#include <string>

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/Text.h"

namespace Platform {

/// Lives on the panels' root object: gives the presenter its frames and tells it when the
/// objects go away.
class AdPanelsView final : public Engine::Behaviour {
public:
    DesktopAdPanels* owner = nullptr;
    void Update() override {
        if (owner) owner->Tick(Engine::Time::UnscaledDeltaTime());
    }
    void OnDestroy() override {
        // The pointer is cleared before the call, so closing the ad from ViewLost cannot lead back
        // here through this component.
        if (auto* o = owner) {
            owner = nullptr;
            o->ViewLost();
        }
    }
};

// References to the scene objects of one built view. The scene can destroy these objects at any
// time, so users call Get() and test the result for null.
struct DesktopAdPanels::Elements {
    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<AdPanelsView> view;
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::Button> ad;
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> placement;
    Engine::Ref<Engine::Text> countdown;
    Engine::Ref<Engine::GameObject> progress;
    Engine::Ref<Engine::Image> progressFill;
    Engine::Ref<Engine::Button> close;
    Engine::Ref<Engine::Text> closeLabel;
    Engine::Ref<Engine::GameObject> banner;
    Engine::Ref<Engine::Text> bannerLabel;

    // Both are needed: with the root but no view component, nothing would tick the idle timer or
    // report the loss of the objects.
    bool Alive() const { return root && view; }
};

namespace {

// The alpha of 0.97 lets a trace of the game show through. AD_COLOUR also paints the progress fill
// and BUTTON_COLOUR its track.
const Engine::Color PANEL_COLOUR{0.04f, 0.05f, 0.08f, 0.97f};
const Engine::Color AD_COLOUR{0.93f, 0.55f, 0.16f, 1.f};
const Engine::Color BUTTON_COLOUR{0.2f, 0.22f, 0.28f, 1.f};
const Engine::Color BANNER_COLOUR{0.16f, 0.56f, 0.86f, 1.f};
const Engine::Color WHITE{1.f, 1.f, 1.f, 1.f};

Engine::GameObject* Element(const char* name, Engine::Transform* parent, glm::vec2 anchorMin,
                            glm::vec2 anchorMax) {
    return Engine::RectTransform::CreateStretched(name, parent, anchorMin, anchorMax);
}

// Rich text is off so that a placement name containing markup shows literally. Raycasts are off so
// that a press on the words lands on the button beneath them.
Engine::Text* Label(const char* name, Engine::Transform* parent, glm::vec2 anchorMin,
                    glm::vec2 anchorMax, int fontSize) {
    auto* label = Element(name, parent, anchorMin, anchorMax)->AddComponent<Engine::Text>();
    label->SetFontSize(fontSize);
    label->SetColor(WHITE);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetSupportRichText(false);
    label->SetRaycastTarget(false);
    return label;
}

// The Image comes first because the button needs it as its target graphic. It keeps its raycast
// setting, unlike the labels, since it is the surface that takes the press.
Engine::Button* ButtonOn(Engine::GameObject* object, const Engine::Color& colour) {
    auto* face = object->AddComponent<Engine::Image>();
    face->SetColor(colour);
    auto* button = object->AddComponent<Engine::Button>();
    button->m_targetGraphic = face;
    return button;
}

/// Banner sizes in canvas units of the 720-wide reference screen (two units per device point).
glm::vec2 BannerExtent(BannerSize size) {
    switch (size) {
        case BannerSize::Large:
            return {640.f, 200.f};
        case BannerSize::Rectangle:
            return {600.f, 500.f};
        case BannerSize::Smart:
            return {0.f, 100.f};  // the screen's width
        case BannerSize::Regular:
            break;
    }
    return {640.f, 100.f};
}

std::string Describe(const AdPanel& panel) {
    const bool rewarded = panel.kind == AdPanel::Kind::RewardedVideo;
    return std::string(rewarded ? "rewarded video" : "interstitial") + " '" + panel.placement + "'";
}

}  // namespace

DesktopAdPanels::DesktopAdPanels(std::shared_ptr<DesktopAdMediation> ads)
    : DesktopAdPanels(std::move(ads), Options{}) {}

DesktopAdPanels::DesktopAdPanels(std::shared_ptr<DesktopAdMediation> ads, Options options)
    : m_ads(std::move(ads)), m_options(options) {
    if (m_ads) m_ads->SetPresenter(this);
}

// The order matters: first the view is cut off so that destroying the root cannot call ViewLost,
// then a showing ad is closed while this is still the presenter, then the presenter is removed. If
// another presenter has been installed meanwhile, neither the ad nor that presenter is touched.
DesktopAdPanels::~DesktopAdPanels() {
    // The objects may outlive this call by a frame; they must not call back.
    if (m_view && m_view->view) m_view->view->owner = nullptr;
    if (m_ads && m_ads->Presenter() == this) {
        // The player can no longer see or close the ad: it ends as closed.
        if (m_panel) {
            m_closing = true;
            m_ads->PressClose();
            m_closing = false;
        }
        m_ads->SetPresenter(nullptr);
    }
    if (m_view) Engine::Object::DestroyImmediate(m_view->root.Get());
}

// Returns the live view, or builds a new one if there is none or its objects are gone. Returns
// null without a World, so callers must check. A new view has its banner and panel inactive and
// its texts unset; ApplyPanel fills them in.
DesktopAdPanels::Elements* DesktopAdPanels::EnsureView() {
    if (m_view && m_view->Alive()) return m_view.get();
    m_view.reset();
    if (!Engine::World::Current()) return nullptr;

    auto e = std::make_unique<Elements>();
    Engine::GameObject* root = Engine::GameObject::Create("AdPanels");
    // Without this a scene load during an ad would destroy the root, and ViewLost would then end
    // the ad as closed.
    Engine::SceneManager::DontDestroyOnLoad(root);
    e->root = root;
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->SetReferenceResolution({720.f, 1280.f});
    e->canvas = canvas;

    // The banner first, so that a full-screen panel covers it.
    Engine::GameObject* banner = Engine::GameObject::Create("Banner", root->transform());
    // No layout is set here because ApplyPanel sets anchors, pivot and size each time a banner
    // shows.
    banner->AddComponent<Engine::RectTransform>();
    ButtonOn(banner, BANNER_COLOUR)->onClick.Add(Engine::HandlerKey(this), [this] {
        if (m_ads) m_ads->PressBanner();
    });
    e->bannerLabel = Label("Label", banner->transform(), glm::vec2(0.f), glm::vec2(1.f), 30);
    banner->SetActive(false);
    e->banner = banner;

    // Full screen and a raycast target: presses never reach the game under it.
    Engine::GameObject* panel = Element("Panel", root->transform(), glm::vec2(0.f), glm::vec2(1.f));
    panel->AddComponent<Engine::Image>()->SetColor(PANEL_COLOUR);
    e->panel = panel;

    Engine::GameObject* ad = Element("Ad", panel->transform(), {0.08f, 0.22f}, {0.92f, 0.8f});
    e->ad = ButtonOn(ad, AD_COLOUR);
    e->ad->onClick.Add(Engine::HandlerKey(this), [this] {
        if (m_ads) m_ads->PressAd();
    });
    e->title = Label("Title", ad->transform(), {0.05f, 0.55f}, {0.95f, 0.8f}, 56);
    e->placement = Label("Placement", ad->transform(), {0.05f, 0.3f}, {0.95f, 0.5f}, 30);

    e->countdown = Label("Countdown", panel->transform(), {0.08f, 0.12f}, {0.92f, 0.19f}, 40);
    Engine::GameObject* progress =
        Element("Progress", panel->transform(), {0.08f, 0.09f}, {0.92f, 0.105f});
    auto* track = progress->AddComponent<Engine::Image>();
    track->SetColor(BUTTON_COLOUR);
    track->SetRaycastTarget(false);
    auto* fill = Element("Fill", progress->transform(), glm::vec2(0.f), glm::vec2(1.f))
                     ->AddComponent<Engine::Image>();
    fill->SetColor(AD_COLOUR);
    fill->SetRaycastTarget(false);
    // Progress is shown by the fill amount, so the rectangle keeps its full stretched size and
    // ApplyPanel changes one number only.
    fill->SetType(Engine::Image::Type::Filled);
    fill->m_fillMethod = Engine::Image::FillMethod::Horizontal;
    fill->SetFillAmount(0.f);
    e->progress = progress;
    e->progressFill = fill;

    // Top right, clear of the ad.
    Engine::GameObject* close = Engine::GameObject::Create("Close", panel->transform());
    auto* closeRect = close->AddComponent<Engine::RectTransform>();
    // Anchors and pivot all sit in the top right corner, so the offset is a margin of 24 units. At
    // 720 x 1280 the centre is x = 720 - 24 - 90 = 606 and y = 1280 - 24 - 45 = 1211.
    closeRect->SetAnchorMin({1.f, 1.f});
    closeRect->SetAnchorMax({1.f, 1.f});
    closeRect->SetPivot({1.f, 1.f});
    closeRect->SetSizeDelta({180.f, 90.f});
    closeRect->SetAnchoredPosition({-24.f, -24.f});
    e->close = ButtonOn(close, BUTTON_COLOUR);
    e->close->onClick.Add(Engine::HandlerKey(this), [this] {
        if (m_ads) m_ads->PressClose();
    });
    e->closeLabel = Label("Label", close->transform(), glm::vec2(0.f), glm::vec2(1.f), 34);
    panel->SetActive(false);

    // Last, so that it wakes with the presenter known.
    auto* view = root->AddComponent<AdPanelsView>();
    view->owner = this;
    e->view = view;
    m_view = std::move(e);
    return m_view.get();
}

// Brings the objects in line with m_panel and m_banner. It works from the stored state alone, so
// it can run after any change, and it also fills a view that has just been rebuilt after a loss.
void DesktopAdPanels::ApplyPanel() {
    // Objects are built only when there is something to show. A hide uses an existing live view or
    // does nothing.
    Elements* e =
        m_panel || m_banner ? EnsureView() : (m_view && m_view->Alive() ? m_view.get() : nullptr);
    if (!e) return;
    // Sorted at show time: the game may define its sorting layers after start-up.
    if (auto* canvas = e->canvas.Get()) {
        canvas->SetSortingLayerName(Engine::SortingLayers::Layers().back());
        canvas->SetSortingOrder(SORTING_ORDER);
    }
    if ((m_panel || m_banner) && !Engine::EventSystem::current()) {
        // Without one the panels could not be closed.
        e->root->AddComponent<Engine::EventSystem>();
    }

    if (auto* banner = e->banner.Get()) {
        if (m_banner) {
            auto* rect = banner->GetComponent<Engine::RectTransform>();
            const glm::vec2 extent = BannerExtent(m_banner->first);
            // The same edge value serves as anchor and pivot, so the strip lies flush with the top
            // (1) or bottom (0) and grows inwards.
            const float edge = m_banner->second == BannerPosition::Top ? 1.f : 0.f;
            const bool fullWidth = extent.x <= 0.f;
            rect->SetAnchorMin({fullWidth ? 0.f : 0.5f, edge});
            rect->SetAnchorMax({fullWidth ? 1.f : 0.5f, edge});
            rect->SetPivot({0.5f, edge});
            // With stretched anchors the size delta is added to the parent's width, so 0 means
            // exactly full width. With both anchors at 0.5 it is the width itself, such as 640.
            rect->SetSizeDelta({fullWidth ? 0.f : extent.x, extent.y});
            rect->SetAnchoredPosition({0.f, 0.f});
            if (auto* label = e->bannerLabel.Get()) {
                label->SetText(std::string("Banner ad (") + ToString(m_banner->first) + ")");
            }
        }
        banner->SetActive(m_banner.has_value());
    }

    Engine::GameObject* panel = e->panel.Get();
    if (!panel) return;
    if (!m_panel) {
        panel->SetActive(false);
        return;
    }
    const bool rewarded = m_panel->kind == AdPanel::Kind::RewardedVideo;
    const std::string where = m_panel->placement.empty() ? "default placement" : m_panel->placement;
    if (auto* t = e->title.Get()) t->SetText(rewarded ? "Rewarded video" : "Advertisement");
    if (auto* t = e->placement.Get()) t->SetText(where);
    if (auto* t = e->countdown.Get()) {
        if (!rewarded) {
            t->SetText("");
        } else if (m_panel->rewardEarned) {
            t->SetText("Reward earned");
        } else {
            // Rounded up so that the text does not reach 0 while time remains: 4.2 s left reads "5
            // s" and 0.3 s reads "1 s". A negative remainder is clamped to 0.
            const int seconds = static_cast<int>(std::ceil(std::max(0.f, m_panel->secondsLeft)));
            t->SetText("Reward in " + std::to_string(seconds) + " s");
        }
    }
    if (auto* progress = e->progress.Get()) progress->SetActive(rewarded);
    if (auto* fill = e->progressFill.Get()) {
        // For a 5 s video with 2 s left this gives 1 - 2 / 5 = 0.6. An earned reward or a zero
        // length gives a full bar, which also avoids dividing by zero.
        const float played = m_panel->rewardEarned || m_panelSeconds <= 0.f
                                 ? 1.f
                                 : 1.f - m_panel->secondsLeft / m_panelSeconds;
        fill->SetFillAmount(played);
    }
    if (auto* t = e->closeLabel.Get())
        t->SetText(rewarded && !m_panel->rewardEarned ? "Skip" : "Close");
    // Activated last, once the texts and the bar hold this ad's values, so the panel does not
    // appear with those of the previous ad.
    panel->SetActive(true);
}

// The secondsLeft passed here becomes the full length that the progress bar is measured against,
// so the panel must be shown with its whole countdown still to run. The state is kept even when
// there is no World to draw in.
void DesktopAdPanels::ShowPanel(const AdPanel& panel) {
    Engine::Log::Info("ad: " + Describe(panel) + " shown");
    m_panel = panel;
    m_panelSeconds = panel.secondsLeft;
    m_idleSeconds = 0.f;
    ApplyPanel();
    if (!m_view) Engine::Log::Warning("ad panels: no World to draw the ad in");
}

void DesktopAdPanels::UpdatePanel(const AdPanel& panel) {
    // An update that arrives after the panel was hidden must not bring it back.
    if (!m_panel) return;
    // The wait for the player's close starts when the reward is earned.
    if (panel.rewardEarned && !m_panel->rewardEarned) m_idleSeconds = 0.f;
    m_panel = panel;
    ApplyPanel();
}

// The log line needs the old panel's kind and reward state, so it is written before the reset. A
// call with no panel showing logs nothing.
void DesktopAdPanels::HidePanel() {
    if (m_panel) {
        const bool rewarded = m_panel->kind == AdPanel::Kind::RewardedVideo;
        Engine::Log::Info(
            "ad: " + Describe(*m_panel) + " closed" +
            (rewarded ? (m_panel->rewardEarned ? " (reward earned)" : " (skipped)") : ""));
    }
    m_panel.reset();
    ApplyPanel();
}

// A second call replaces the size and position of the banner already showing; there is one strip,
// not a stack.
void DesktopAdPanels::ShowBanner(BannerSize size, BannerPosition position) {
    Engine::Log::Info(std::string("ad: banner shown (") + ToString(size) + ", " +
                      (position == BannerPosition::Top ? "top" : "bottom") + ")");
    m_banner = std::make_pair(size, position);
    ApplyPanel();
}

void DesktopAdPanels::HideBanner() {
    if (m_banner) Engine::Log::Info("ad: banner removed");
    m_banner.reset();
    ApplyPanel();
}

// Counts idle time only while the player could close the ad without losing anything: from the
// start for an interstitial, after the reward for a rewarded video. A running countdown is
// therefore never cut short. With a limit of 3, the close comes on the first frame where the sum
// of frame times reaches 3 s. Pressing the ad does not restart the count.
void DesktopAdPanels::Tick(float unscaledDelta) {
    if (!m_panel || m_options.idleCloseSeconds <= 0.f || !m_ads) return;
    const bool waiting = m_panel->kind == AdPanel::Kind::Interstitial || m_panel->rewardEarned;
    if (!waiting) return;
    m_idleSeconds += unscaledDelta;
    if (m_idleSeconds >= m_options.idleCloseSeconds) m_ads->PressClose();
}

// The view is dropped first so that nothing done during the close uses dying objects. m_banner is
// kept, so the next ApplyPanel with a World builds a new view and draws the strip again.
void DesktopAdPanels::ViewLost() {
    m_view.reset();
    if (m_panel && m_ads && !m_closing) {
        m_closing = true;
        m_ads->PressClose();
        m_closing = false;
    }
}

// --- What is on screen --------------------------------------------------------------------

Engine::GameObject* DesktopAdPanels::PanelObject() const {
    if (!m_panel || !m_view) return nullptr;
    Engine::GameObject* panel = m_view->panel.Get();
    return panel && panel->activeInHierarchy() ? panel : nullptr;
}
// This and the getters for the ad, texts and bar return objects even while the panel is hidden,
// and null before the first view is built. Use PanelObject to learn whether an ad is showing.
Engine::Button* DesktopAdPanels::CloseButton() const {
    return m_view ? m_view->close.Get() : nullptr;
}
Engine::Button* DesktopAdPanels::AdButton() const {
    return m_view ? m_view->ad.Get() : nullptr;
}
Engine::Text* DesktopAdPanels::TitleText() const {
    return m_view ? m_view->title.Get() : nullptr;
}
Engine::Text* DesktopAdPanels::CountdownText() const {
    return m_view ? m_view->countdown.Get() : nullptr;
}
Engine::Text* DesktopAdPanels::CloseLabel() const {
    return m_view ? m_view->closeLabel.Get() : nullptr;
}
Engine::Image* DesktopAdPanels::ProgressBar() const {
    return m_view ? m_view->progressFill.Get() : nullptr;
}
Engine::GameObject* DesktopAdPanels::BannerObject() const {
    if (!m_banner || !m_view) return nullptr;
    Engine::GameObject* banner = m_view->banner.Get();
    return banner && banner->activeInHierarchy() ? banner : nullptr;
}
Engine::Canvas* DesktopAdPanels::Canvas() const {
    return m_view ? m_view->canvas.Get() : nullptr;
}

}  // namespace Platform
