// The game executable: a window where there is a display, otherwise the headless frame loop.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameOptions.h"
#include "HeadlessRunner.h"
#include "QuitSignal.h"
#include "WindowRunner.h"
#include "backend/ServerSettings.h"
#include "core/Events/CoreEvents.h"
#include "core/UI/PopUpBase.h"
#include "engine/audio/AudioDevice.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/io/Memory.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/io/Threads.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/web/WebClient.h"
#include "gameplay/GameplayEvents.h"
#include "monetisation/CrossPromotion/CrossPromotionLocation.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopAdPanels.h"
#include "platform/desktop/DesktopServices.h"

namespace {

/// Headless, an ad panel nobody closes closes itself after this long (frame time), so scripted
/// runs never wait on one.
constexpr float HEADLESS_AD_CLOSE_SECONDS = 2.f;

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

void InstallLog(bool quiet) {
    Engine::Log::SetVerbose(!quiet);
    // What happened goes to standard output; problems to standard error.
    Engine::Log::SetSink([](Engine::LogLevel level, const std::string& line) {
        if (level == Engine::LogLevel::Info) {
            std::fprintf(stdout, "%s\n", line.c_str());
            std::fflush(stdout);
        } else {
            std::fprintf(
                stderr, "%s%s\n",
                level == Engine::LogLevel::Warning ? "warning: " : "error: ", line.c_str());
        }
    });
}

std::optional<Engine::InputScript> ReadInput(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read input file '" + file + "'";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string parseError;
    auto script = Engine::InputScript::Parse(ss.str(), &parseError);
    if (!script) error = file + ": " + parseError;
    return script;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "vantro: %s\n", why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread starts: documents decoded and scenes loaded again and again reuse the
    // memory their predecessors freed instead of faulting it in anew.
    Engine::Memory::KeepFreedMemoryForReuse();
    std::string error;
    auto options = GameOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) return Fail(error);
    if (options->help) {
        std::fputs(GameOptions::Usage(), stdout);
        return 0;
    }
    InstallLog(options->quiet);
    Engine::MainThread::MarkCurrent();
    QuitSignal::Install();

    if (!options->dataDir.empty()) Engine::Paths::SetDataDirOverride(options->dataDir);
    // Device and SDK bridges; their files (credentials, notifications, SDK call log) live in
    // the data folder, so a --data-dir run keeps them out of the player's real one.
    Platform::InstallDesktopServices(Engine::Paths::PersistentDataPath());
    if (!options->assetsDir.empty() && !Engine::Assets::SetRoot(options->assetsDir)) {
        return Fail("assets folder '" + options->assetsDir + "' does not exist");
    }
    Engine::InputScript input;
    if (!options->inputFile.empty()) {
        auto script = ReadInput(options->inputFile, error);
        if (!script) return Fail(error);
        input = *script;
    }

    const bool screenshot = !options->screenshotFile.empty();
    bool window = !options->headless && (options->forceWindow || HasDisplay()) && !screenshot;

    Engine::World world;
    // Opening the sound device can take a tenth of a second (longer when it falls back to the
    // silent driver); do it before play, not on the frame that plays the first sound.
    Engine::AudioDevice::Open();
    // The ad stand-in draws its panels in the game's own window (and headless, in its UI).
    std::unique_ptr<Platform::DesktopAdPanels> adPanels;
    if (auto ads = std::dynamic_pointer_cast<Platform::DesktopAdMediation>(
            Platform::Services::Get<Platform::IAdMediation>())) {
        adPanels = std::make_unique<Platform::DesktopAdPanels>(
            ads, Platform::DesktopAdPanels::Options{window ? 0.f : HEADLESS_AD_CLOSE_SECONDS});
    }
    if (!options->backendUrl.empty()) {
        TNServer::ServerSettings::Current().liveBaseURI = options->backendUrl;
        TNServer::ServerSettings::Current().testBaseURI = options->backendUrl;
    }
    // House-ad pictures come from the content host; a development backend serves its own.
    if (!options->promotionImageHost.empty() || !options->backendUrl.empty()) {
        std::string host =
            options->promotionImageHost.empty() ? options->backendUrl : options->promotionImageHost;
        if (host.back() != '/') host += '/';
        TNCrossPromotion::CrossPromotionLocation::SetImageHostBaseAddress(host);
    }
    if (!options->backendCaFile.empty()) {
        if (!std::filesystem::exists(options->backendCaFile)) {
            return Fail("backend CA file '" + options->backendCaFile + "' does not exist");
        }
        Engine::WebClient::Of(world).SetExtraCaFile(options->backendCaFile);
    }
    const std::string first =
        options->scene.empty() ? Engine::Assets::FirstScene() : options->scene;
    if (first.empty())
        return Fail("no first scene: assets/manifest.json names none (or pass --scene NAME)");
    const Engine::HandlerKey key(&world);
    Engine::SceneManager::SceneLoaded().Add(key, [](Engine::Scene* s) {
        Engine::Log::Info("frame " + std::to_string(Engine::Time::FrameCount()) +
                          ": scene loaded: " + s->name() + " (" +
                          std::to_string(s->GetRootGameObjects().size()) + " root objects)");
    });
    // What happens in play, one line each, so a headless run shows whether its shots won.
    const auto said = [](const char* what) {
        return [what] {
            Engine::Log::Info("frame " + std::to_string(Engine::Time::FrameCount()) + ": " + what);
        };
    };
    GameplayEvents::GameStarted.Add(key, said("level started"));
    GameplayEvents::BulletDestroyedEvent.Add(key, said("projectile ended"));
    GameplayEvents::SphereTriggeredEvent.Add(key, said("check volume changed"));
    GameplayEvents::OutOfShotsEvent.Add(key, said("out of shots"));
    GameplayEvents::LevelComplete.Add(key, said("level complete"));
    // The restart button's press; the level is rebuilt behind the start screen after it.
    GameplayEvents::RetryPressed.Add(key, said("level restarted"));
    // The meta-game between levels: keys collected and the pop-ups they and the wins open.
    GameplayEvents::KeySliced.Add(key, [](glm::vec3) {
        Engine::Log::Info("frame " + std::to_string(Engine::Time::FrameCount()) +
                          ": key collected");
    });
    const auto popUpLine = [](const char* what) {
        return [what](TNCore::UI::PopUpBase* popUp) {
            Engine::Log::Info("frame " + std::to_string(Engine::Time::FrameCount()) + ": " + what +
                              ": " + (popUp ? popUp->gameObject()->name() : std::string("?")));
        };
    };
    TNCore::Events::CoreEvents::PopupShown().Add(key, popUpLine("pop-up shown"));
    TNCore::Events::CoreEvents::PopupClosed().Add(key, popUpLine("pop-up closed"));
    Engine::Log::Info("starting: first scene '" + first + "', data in " +
                      Engine::Paths::PersistentDataPath().generic_string());
    if (!Engine::SceneManager::CanLoadScene(first)) {
        return Fail("first scene '" + first + "' is not among the assets (" +
                    Engine::Assets::Root().generic_string() + "/Scenes/" + first + ".scene.json)");
    }
    if (!Engine::SceneManager::LoadSceneNow(first))
        return Fail("first scene '" + first + "' could not be loaded");

    HeadlessResult result;
    if (screenshot) {
        // One frame unless told otherwise; with an input script, until it has played out.
        long shotFrames = options->frames >= 0
                              ? options->frames
                              : (options->inputFile.empty() ? 1 : input.LastFrame() + 1);
        if (!WindowRunner::Screenshot(options->screenshotFile, shotFrames, input, result, error)) {
            return Fail("screenshot failed: " + error);
        }
        window = false;
    } else if (window) {
        if (!WindowRunner::Run(options->frames, input, result, error)) {
            Engine::Log::Warning("no window (" + error + "); running headless");
            window = false;
            if (adPanels) adPanels->SetIdleCloseSeconds(HEADLESS_AD_CLOSE_SECONDS);
            result = HeadlessResult();
        }
    }
    long frames = options->frames;
    if (screenshot || window) {
        frames = 0;
    } else if (frames < 0) {
        if (options->inputFile.empty()) {
            input = HeadlessRunner::DemoInput();
            frames = HeadlessRunner::DEMO_FRAMES;
            Engine::Log::Info("no --frames or --input: playing the built-in demo (" +
                              std::to_string(frames) + " frames)");
        } else {
            frames = input.LastFrame() + 120;  // let the last action play out
        }
    }
    if (!screenshot && !window) {
        // Headless: the same frame loop, drawn by the null back end.
        Engine::RenderSystem::Attach(world, std::make_shared<Engine::NullRenderBackend>());
        result = HeadlessRunner::Run(frames, input);
    }

    // Leaving: the same notifications a phone sends when the game goes away.
    world.SendApplicationPause(true);
    world.SendApplicationQuit();
    Engine::Preferences::Default().Save();
    // The summary is printed also with --quiet.
    if (result.seconds > 0) {
        std::fprintf(stdout, "summary: %ld frames, %d scene loads, %.1f frames a second\n",
                     result.frames, result.scenesLoaded + 1, result.timedFrames / result.seconds);
    } else {
        std::fprintf(stdout, "summary: %ld frames, %d scene loads\n", result.frames,
                     result.scenesLoaded + 1);
    }
    std::fflush(stdout);
    Engine::SceneManager::SceneLoaded().Remove(key);
    for (auto* event : {&GameplayEvents::GameStarted, &GameplayEvents::BulletDestroyedEvent,
                        &GameplayEvents::SphereTriggeredEvent, &GameplayEvents::OutOfShotsEvent,
                        &GameplayEvents::LevelComplete, &GameplayEvents::RetryPressed}) {
        event->Remove(key);
    }
    return 0;
}
