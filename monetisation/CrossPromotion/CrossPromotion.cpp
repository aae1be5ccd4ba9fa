/*
 * Plays the ads of a location as a chain of routines. PlayAd stores the callbacks and enters
 * StartCurrentAd, which picks a video, backup image or empty pause, starts its routine and
 * advances the rotation at once. A routine that plays to its end calls the played callback and
 * then WhatComesNext, which in continued play enters StartCurrentAd again. The loop counter links
 * the rounds: non-zero means the same ad again, so its loaded backup image is kept. The location
 * is borrowed and must outlive its use here.
 */
#include "monetisation/CrossPromotion/CrossPromotion.h"

#include <algorithm>

#include "core/UI/LoadingSpinnerWidget.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Time.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "monetisation/Ads/AdEvents.h"
#include "monetisation/CrossPromotion/CrossPromotionHelpers.h"
#include "monetisation/CrossPromotion/CrossPromotionLocation.h"
#include "monetisation/CrossPromotion/CrossPromotionManager.h"
#include "monetisation/CrossPromotion/CrossPromotionSettingsAccess.h"

namespace TNCrossPromotion {

using TNAds::Ads::AdEvents;

void CrossPromotion::Reflect(Engine::FieldList& f) {
    f.Field("m_image", &CrossPromotion::m_image)
        .Field("m_visualContainer", &CrossPromotion::m_visualContainer)
        .Field("m_loadingSpinner", &CrossPromotion::m_loadingSpinner);
}

ENGINE_REGISTER_COMPONENT(CrossPromotion, "TNCrossPromotion.CrossPromotion");

void CrossPromotion::Awake() {
    // The handlers capture a bare this, so OnDestroy must remove them under the same key;
    // otherwise a later ad event would call into a destroyed object.
    AdEvents::AdStartedShow().Add(Engine::HandlerKey(this), [this] { Mute(true); });
    AdEvents::AdShown().Add(Engine::HandlerKey(this), [this](const std::string&) { Mute(false); });
    // A network ad that failed to show ends its silence too, as a shown one does.
    AdEvents::AdFailedShow().Add(Engine::HandlerKey(this), [this] { Mute(false); });
}

void CrossPromotion::OnDestroy() {
    BaseBehaviour::OnDestroy();
    AdEvents::AdStartedShow().Remove(Engine::HandlerKey(this));
    AdEvents::AdShown().Remove(Engine::HandlerKey(this));
    AdEvents::AdFailedShow().Remove(Engine::HandlerKey(this));
}

void CrossPromotion::OnDisable() {
    // An ad interrupted here calls neither callback, because both are reached only from the
    // routines once they have started.
    StopAllRoutines();
}

void CrossPromotion::Initialize(CrossPromotionLocation* location,
                                std::vector<VisualDependency> dependencies) {
    m_adLocation = location;
    m_visualDependencies = std::move(dependencies);
}

void CrossPromotion::Mute(bool mute) {
    // A plain flag, not a count: one end event lifts the silence however many start events came
    // before.
    m_audioMuted = mute;
}

bool CrossPromotion::IsAudioMuted() const {
    return m_audioMuted || (m_adLocation && m_adLocation->Muted());
}

void CrossPromotion::Show() {
    m_shown = true;
    if (auto* container = m_visualContainer.Get()) container->SetActive(true);
    // Each dependency follows the ad or mirrors it: with show set the target is visible together
    // with the ad, without it the target is visible only while the ad is hidden.
    for (const VisualDependency& d : m_visualDependencies) {
        if (auto* target = d.target.Get()) target->SetActive(d.show);
    }
}

void CrossPromotion::Hide() {
    m_shown = false;
    if (auto* container = m_visualContainer.Get()) container->SetActive(false);
    for (const VisualDependency& d : m_visualDependencies) {
        if (auto* target = d.target.Get()) target->SetActive(!d.show);
    }
}

void CrossPromotion::CallPlayed() {
    // The callback is copied before the call, so it may start another PlayAd, which replaces the
    // member, without destroying the function that is running.
    if (Callback played = m_videoPlayedCallback) played();
}

void CrossPromotion::CallError() {
    if (Callback error = m_videoErrorCallback) error();
}

void CrossPromotion::PlayAd(Callback videoPlayedCallback, Callback videoErrorCallback,
                            bool continuedPlay) {
    // The callbacks are moved only inside this branch, so the fall-through below still owns them
    // and can call them even after asking for the object's destruction.
    if (m_adLocation && m_adLocation->CanShow() && Helpers::HasInternet()) {
        m_videoPlayedCallback = std::move(videoPlayedCallback);
        m_videoErrorCallback = std::move(videoErrorCallback);
        m_continuedPlay = continuedPlay;
        StartCurrentAd(false);
        return;
    }
    if (m_visualContainer.Get()) {
        Hide();
    } else {
        Engine::Object::Destroy(gameObject());
    }
    if (videoPlayedCallback) videoPlayedCallback();
    if (videoErrorCallback) videoErrorCallback();
}

// A replay skips hiding and image loading and reuses what the first round prepared. Out of its
// limits, the location shows nothing and no routine starts, so a loop pauses there until PlayAd is
// called again.
void CrossPromotion::StartCurrentAd(bool replay) {
    CrossPromotionLocation* location = m_adLocation;
    if (!location) return;
    if (location->IsIndexInLimits()) {
        location->UpdateAd();
        if (location->IsEmptyAd()) {
            Hide();
            // An empty ad is a timed pause that ends like a shown one, with the played callback
            // and the next step.
            StartRoutine(WaitRoutine(this, location->GetTimer()));
            location->CacheNext();
        } else {
            if (!replay) {
                Hide();
                // The backup image is requested even when a stored video exists, so that it is
                // already on its way if the video cannot be prepared.
                LoadBackupImage();
                location->CacheNext();
            }
            if (auto path = location->GetVideoPath()) {
                StartRoutine(VideoRoutine(this, *path));
            } else {
                StartRoutine(BackupImageRoutine(this));
            }
        }
    } else {
        Hide();
    }
    AfterPlayStep();
}

void CrossPromotion::AfterPlayStep() {
    if (!m_adLocation || !m_adLocation->GetAd()) return;
    const std::int32_t loops = m_adLocation->GetLoopCount();
    // With a loop count of 2 the starts see the counter at 0, 1 and 2: the first two raise it, the
    // third moves the index and resets it to 0, giving three plays. A count of 0 moves on at the
    // first start.
    if (m_currentLoopCounter < loops || loops < 0) {
        ++m_currentLoopCounter;
    } else {
        m_adLocation->BumpIndex();
        m_currentLoopCounter = 0;
    }
}

void CrossPromotion::WhatComesNext() {
    if (!m_continuedPlay) return;
    // The player is dropped after each round of a loop, so the next video gets a new one with the
    // sound set up from the location's current mute state.
    if (auto* player = m_videoPlayer.Get()) Engine::Object::Destroy(player);
    m_videoPlayer = nullptr;
    // The counter was already advanced when the finished ad started, so 0 here means the index has
    // moved and a fresh ad must be loaded.
    StartCurrentAd(m_currentLoopCounter != 0);
}

void CrossPromotion::LoadBackupImage() {
    m_texture.reset();
    if (auto* image = m_image.Get()) image->SetTexture(nullptr);
    // Raised before the request, because BackupImageRoutine waits on this flag; each way out,
    // including a missing address, must lower it or that routine would wait without end.
    m_imageLoading = true;
    const auto address = m_adLocation ? m_adLocation->GetImage() : std::nullopt;
    if (!address) {
        m_imageLoading = false;
        return;
    }
    if (auto* spinner = m_loadingSpinner.Get()) spinner->AddRequest();
    ImageRequest(
        *address,
        [this](const TNCore::Utils::WebImage::ServerImage& image) {
            m_texture = image.texture;
            m_imageLoading = false;
        },
        [this](const std::string& error) {
            Engine::Log::Warning("house ad backup image could not be loaded: " + error);
            m_imageLoading = false;
        },
        nullptr, std::to_string(GetInstanceID()),
        static_cast<float>(CrossPromotionManager::MaxWaitTime()));
}

// The alpha grows with the distance to the nearer end. At a step of 0.02 s the fade spans 25
// frames: in a 100-frame video, frame 10 gives 0.4, frame 50 gives 1 and frame 95 gives 0.2. The
// clamp turns a frame past the count into 0.
float CrossPromotion::FadeAlpha(long frame, long frameCount, float fixedDeltaTime) {
    const long nearerEnd = std::min(frame, frameCount - frame);
    const float fadeFrames = FADE_TIME / fixedDeltaTime;
    if (fadeFrames > static_cast<float>(nearerEnd))
        return std::clamp(static_cast<float>(nearerEnd) / fadeFrames, 0.f, 1.f);
    return 1.f;
}

// The path is taken by value because the routine goes on after the caller's local copy has gone.
Engine::Routine CrossPromotion::VideoRoutine(CrossPromotion* self, std::string path) {
    if (!self->m_videoPlayer.Get()) {
        auto* player = self->gameObject()->AddComponent<Engine::VideoPlayer>();
        player->SetPlayOnAwake(false);
        if (self->m_adLocation && self->m_adLocation->Muted()) {
            player->SetAudioOutputMode(Engine::VideoPlayer::AudioOutputMode::None);
            player->EnableAudioTrack(0, false);
        } else {
            player->SetAudioOutputMode(Engine::VideoPlayer::AudioOutputMode::AudioSource);
            player->EnableAudioTrack(0, true);
        }
        self->m_videoPlayer = player;
    }
    Engine::VideoPlayer* video = self->m_videoPlayer.Get();
    video->SetSource(path);
    video->Prepare();
    float waited = 0.f;
    while (!video->IsPrepared()) {
        waited += Engine::Time::DeltaTime();
        // A file the player refused will not become ready: its backup image shows at once.
        const bool failed = !video->IsPreparing() && !video->PrepareError().empty();
        // Both a refusal and a timeout lead to the backup image, but only a refusal forgets the
        // file: a slow one may still be ready next time.
        if (failed || waited > static_cast<float>(CrossPromotionManager::MaxWaitTime())) {
            video->Stop();
            // A refused file stays refused: kept, it would stand in for the video for good.
            if (failed && self->m_adLocation) self->m_adLocation->ForgetVideo(path);
            // The image routine does the callbacks and the next step itself, so this one must
            // return afterwards or the ad would be counted as ended twice.
            co_await BackupImageRoutine(self);
            co_return;
        }
        co_await Engine::WaitFrame{};
    }
    self->Show();
    if (auto* image = self->m_image.Get()) {
        // A looping video starts transparent, so its first frame does not flash at full strength
        // before FadeAlpha takes over.
        image->SetColor(self->m_continuedPlay ? Engine::Color(1.f, 1.f, 1.f, 0.f)
                                              : Engine::Color::White());
        image->SetTexture(video->Texture());
    }
    if (auto* spinner = self->m_loadingSpinner.Get()) spinner->RemoveRequest();
    video->Play();
    while (video->IsPlaying()) {
        if (self->m_continuedPlay) {
            if (auto* image = self->m_image.Get()) {
                image->SetColor(Engine::Color(1.f, 1.f, 1.f,
                                              FadeAlpha(video->Frame(), video->FrameCount(),
                                                        Engine::Time::FixedDeltaTime())));
            }
        }
        co_await Engine::WaitFrame{};
    }
    self->CallPlayed();
    self->WhatComesNext();
}

Engine::Routine CrossPromotion::BackupImageRoutine(CrossPromotion* self) {
    while (self->m_imageLoading) co_await Engine::WaitFrame{};
    if (auto* spinner = self->m_loadingSpinner.Get()) spinner->RemoveRequest();
    // Without a texture only the error callback runs: neither the played callback nor
    // WhatComesNext follows, so continued play ends here.
    if (!self->m_texture) {
        self->Hide();
        self->CallError();
        co_return;
    }
    self->Show();
    if (auto* image = self->m_image.Get()) {
        image->SetColor(Engine::Color::White());
        image->SetTexture(self->m_texture);
    }
    std::int64_t shownFor = self->m_adLocation ? self->m_adLocation->GetTimer() : 0;
    // A missing or non-positive ad time falls back to the settings' display time, in milliseconds
    // like the ad's own.
    if (shownFor <= 0) shownFor = CurrentCrossPromotionSettings()->ambientImageBackupDisplayTime;
    co_await WaitRoutine(self, shownFor);
}

Engine::Routine CrossPromotion::WaitRoutine(CrossPromotion* self, std::int64_t milliseconds) {
    // At least one frame, so a loop of zero-length pauses cannot spin within one frame.
    co_await Engine::WaitFrame{};
    // The frame already waited is taken off: 5000 ms with a 0.02 s frame leaves 4.98 s. Pauses no
    // longer than that frame end at once.
    const float seconds = static_cast<float>(milliseconds) / 1000.f - Engine::Time::DeltaTime();
    if (seconds > 0.f) co_await Engine::WaitSeconds{seconds};
    self->CallPlayed();
    self->WhatComesNext();
}

void CrossPromotion::PressedAdd() {
    Helpers::PlayButtonSound();
    if (m_adLocation) Helpers::OpenAdLink(m_adLocation->GetActionUrl());
}

std::string CrossPromotion::GetCurrentAdAnalyticName() const {
    const auto& ad = m_adLocation ? m_adLocation->GetAd() : nullptr;
    return ad ? ad->name.value_or("") : std::string();
}

// Unlike PlayAd this does not look at the connection, so a true answer can still be followed by
// the played and error callbacks without an ad.
bool CrossPromotion::HasVideosToShow() const {
    return m_adLocation && m_adLocation->CanShow();
}

}  // namespace TNCrossPromotion
