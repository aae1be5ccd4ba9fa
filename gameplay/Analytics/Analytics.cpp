#include "gameplay/Analytics/Analytics.h"

#include "engine/scene/Application.h"
#include "engine/scene/Reflection.h"
#include "monetisation/Analytics/SdkKeys.h"
#include "monetisation/Analytics/SdkProviders.h"
#include "platform/IGameAnalyticsSdk.h"
#include "platform/Services.h"

namespace TNGameplay {

void Analytics::Awake() {
    // The cannon's drag is tuned to 60 frames a second; the window loop holds it (headless runs
    // step 1/60 s anyway).
    Engine::Application::SetTargetFrameRate(60);
    TNAnalytics::FacebookProvider::InitSocialSdk();
}

void Analytics::Start() {
    if (TNAnalytics::SdkKeys::Current().gameAnalyticsKey.empty()) return;
    if (auto sdk = Platform::Services::Get<Platform::IGameAnalyticsSdk>()) sdk->Initialize();
}

void Analytics::OnApplicationPause(bool paused) {
    if (!paused) TNAnalytics::FacebookProvider::ActivateAppIfReady();
}

ENGINE_REGISTER_COMPONENT(Analytics, "TNGameplay.Analytics");

}  // namespace TNGameplay
