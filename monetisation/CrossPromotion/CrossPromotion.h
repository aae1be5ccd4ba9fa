#pragma once
// The house-ad player: plays its location's current ad into an image element, the ad's video
// from the media cache when it is stored (muted, on the engine's video player), otherwise its
// backup image for the ad's time, or an empty pause. In a loop (the ambient panel) it goes on
// through the location's ads; otherwise it shows one ad. Each ad start is an after-play step of
// the rotation: an ad with loop_count L plays L + 1 times before the index moves on (L < 0: for
// ever). A video that is not ready within MaxWaitTime seconds, or that cannot be decoded, gives
// way to the backup image; a backup image that cannot be loaded ends the ad with the error
// callback. Routines stop when the object is disabled. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/UI/LoadingSpinnerWidget.h"
#include "core/Utils/BaseBehaviour.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"

namespace Engine {
class FieldList;
class GameObject;
}  // namespace Engine

namespace TNCrossPromotion {

class CrossPromotionLocation;

class CrossPromotion : public TNCore::Utils::BaseBehaviour {
public:
    using Callback = std::function<void()>;
    struct VisualDependency {
        bool show = true;
        Engine::Ref<Engine::GameObject> target;
    };

    /// Seconds of a loop's fade in and out.
    static constexpr float FADE_TIME = 0.5f;

    static void Reflect(Engine::FieldList& f);

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;

    void Initialize(CrossPromotionLocation* location, std::vector<VisualDependency> dependencies);
    /// Starts the location's current ad; without a location that can show, or offline, hides
    /// (or removes its object when it has no visual container) and calls played, then error.
    void PlayAd(Callback videoPlayedCallback, Callback videoErrorCallback, bool continuedPlay);
    void Mute(bool mute);
    /// Muted by its location, or while a network ad shows. The engine's player never sends
    /// video sound anywhere; this is the state a sound route would follow.
    bool IsAudioMuted() const;
    void Show();
    void Hide();
    /// The ad was pressed: the button sound, then the ad's link through the link opener, which
    /// refuses any scheme but http(s), mailto and the store's.
    void PressedAdd();
    std::string GetCurrentAdAnalyticName() const;
    bool HasVideosToShow() const;

    /// The image alpha of a looping video at frame `frame` of `frameCount` (1 away from the ends).
    static float FadeAlpha(long frame, long frameCount, float fixedDeltaTime);

    CrossPromotionLocation* Location() const { return m_adLocation; }
    Engine::VideoPlayer* GetVideoPlayer() const { return m_videoPlayer.Get(); }
    std::int32_t LoopCounter() const { return m_currentLoopCounter; }
    bool IsShowing() const { return m_shown; }

    Engine::Ref<Engine::RawImage> m_image;
    Engine::Ref<Engine::GameObject> m_visualContainer;
    Engine::Ref<TNCore::UI::LoadingSpinnerWidget> m_loadingSpinner;

private:
    void StartCurrentAd(bool replay);
    void AfterPlayStep();
    void WhatComesNext();
    void LoadBackupImage();
    void CallPlayed();
    void CallError();
    static Engine::Routine VideoRoutine(CrossPromotion* self, std::string path);
    static Engine::Routine BackupImageRoutine(CrossPromotion* self);
    static Engine::Routine WaitRoutine(CrossPromotion* self, std::int64_t milliseconds);

    CrossPromotionLocation* m_adLocation = nullptr;
    std::vector<VisualDependency> m_visualDependencies;
    bool m_continuedPlay = false;
    Callback m_videoPlayedCallback;
    Callback m_videoErrorCallback;
    std::int32_t m_currentLoopCounter = 0;
    Engine::Ref<Engine::VideoPlayer> m_videoPlayer;
    std::shared_ptr<Engine::Texture2D> m_texture;
    bool m_imageLoading = false;
    bool m_audioMuted = false;
    bool m_shown = false;
};

}  // namespace TNCrossPromotion
