#pragma once
// The desktop ad stand-in's panels, drawn in the game window with the engine's UI: a canvas of
// their own sorted above every game canvas and pop-up, holding
//   - the full-screen interstitial panel: the ad (a press on it is a click) and a close button;
//   - the full-screen rewarded-video panel: the ad, a visible countdown with a progress bar, and
//     a skip button that becomes a close button once the reward is earned;
//   - the banner strip at the top or bottom, sized after the banner size (a press is a click).
// A full-screen panel takes every press, so game input under it is paused while it shows. Every
// press goes back to DesktopAdMediation, which raises the SDK callbacks as it does without
// panels; the panels never raise a callback themselves.
//
// With `idleCloseSeconds` set (headless runs), a panel nobody closes closes itself that many
// seconds of frame time after it opened (interstitial) or after its reward was earned (rewarded
// video), so a scripted run never waits on an ad. Losing the panels (their objects destroyed, or
// this presenter destroyed) while a full-screen ad shows ends that ad as a close by the player.
//
// Layout at the 720 x 1280 reference size: the close/skip button's centre is at (606, 1211) in
// screen pixels, the ad's centre at the screen centre. Main thread; needs a World whenever a
// panel or banner shows.

#include <memory>
#include <optional>

#include "engine/scene/Object.h"
#include "platform/desktop/DesktopAdMediation.h"
#include "platform/desktop/IAdPanelPresenter.h"

namespace Engine {
class Button;
class Canvas;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Platform {

class DesktopAdPanels final : public IAdPanelPresenter {
public:
    /// Above game canvases and pop-ups, below the debug assert dialog.
    static constexpr int SORTING_ORDER = 32760;

    struct Options {
        /// Positive: an untouched panel closes itself after this many seconds (see above).
        float idleCloseSeconds = 0.f;
    };

    /// Installs itself as `ads`'s presenter. The panels' objects are made when first needed and
    /// survive scene loads.
    explicit DesktopAdPanels(std::shared_ptr<DesktopAdMediation> ads);
    DesktopAdPanels(std::shared_ptr<DesktopAdMediation> ads, Options options);
    /// Uninstalls itself (ending a full-screen ad on screen as closed) and removes its objects.
    ~DesktopAdPanels() override;
    DesktopAdPanels(const DesktopAdPanels&) = delete;
    DesktopAdPanels& operator=(const DesktopAdPanels&) = delete;

    void SetIdleCloseSeconds(float seconds) { m_options.idleCloseSeconds = seconds; }

    void ShowPanel(const AdPanel& panel) override;
    void UpdatePanel(const AdPanel& panel) override;
    void HidePanel() override;
    void ShowBanner(BannerSize size, BannerPosition position) override;
    void HideBanner() override;

    // --- What is on screen ----------------------------------------------------------------
    /// The full-screen panel's object while one shows, else null.
    Engine::GameObject* PanelObject() const;
    Engine::Button* CloseButton() const;
    /// The ad itself: pressing it is a click.
    Engine::Button* AdButton() const;
    Engine::Text* TitleText() const;
    /// Rewarded video: "Reward in N s", then "Reward earned"; empty for an interstitial.
    Engine::Text* CountdownText() const;
    Engine::Text* CloseLabel() const;
    /// Rewarded video: the part of the countdown played, 0 to 1.
    Engine::Image* ProgressBar() const;
    /// The banner strip while one shows, else null.
    Engine::GameObject* BannerObject() const;
    Engine::Canvas* Canvas() const;

private:
    friend class AdPanelsView;
    struct Elements;

    Elements* EnsureView();
    void ApplyPanel();
    /// Per frame, from the view.
    void Tick(float unscaledDelta);
    /// The view's objects are being destroyed.
    void ViewLost();

    std::shared_ptr<DesktopAdMediation> m_ads;
    Options m_options;
    std::unique_ptr<Elements> m_view;
    std::optional<AdPanel> m_panel;
    float m_panelSeconds = 0.f;  // the countdown's full length
    float m_idleSeconds = 0.f;   // time the panel has waited for the player
    std::optional<std::pair<BannerSize, BannerPosition>> m_banner;
    bool m_closing = false;  // guards against re-entry while ending a lost panel
};

}  // namespace Platform
