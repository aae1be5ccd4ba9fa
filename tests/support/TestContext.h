#pragma once
// The one place that knows the process-wide state tests must start without: the service
// locator, the scene singletons, the class-level event hubs, every ...ForTesting reset, the
// platform bridges and the engine's process settings. A new singleton or hub is added here and
// nowhere else.
//
// Every test executable links this library, which resets the whole list before and after every
// test (a GoogleTest listener), so no test sees what the one before it left behind, in any order
// (--gtest_shuffle) and in one process. Fixtures therefore do not reset anything themselves; they
// point the data folder at their own folder and shut their world down in the game's order.

#include <filesystem>
#include <memory>

#include "support/TempFolder.h"

namespace Engine {
class World;
}

namespace TestSupport {

/// What a new run of the game starts without, in memory: the locator's services, the start-up
/// sequence's factories, every scene singleton, every class-level event hub and the shared
/// statics of gameplay, slicing, web images and name pools; scripted input and the time scale.
/// The data folder, the platform bridges and the other settings a test chose stay, so a test can
/// start the game a second time over the same stored files (a restart).
void ResetGameState();

/// ResetGameState, and the test's environment as well: the default preferences store closed and
/// the data folder back to the system's, no platform bridge, the assets root, layer names, log
/// sink, clock, backend settings and screen back to their defaults. Runs between every two tests.
void ResetProcessState();

/// The default preferences store and the persistent data path point into `folder` until the test
/// ends.
void UseDataFolder(const std::filesystem::path& folder);

/// A test's own data folder: a fresh temporary folder that the default preferences store and the
/// persistent data path point into while it lives. It closes the store before the folder goes.
class DataFolder : public TempFolder {
public:
    DataFolder();
    ~DataFolder();
};

/// Shuts the test's world down: the locator forgets its services and the event hubs their
/// subscribers first, so no handler reaches a service or listener that the world's destruction
/// has already taken; then the world is destroyed. Nothing happens without a world.
void ShutDown(std::unique_ptr<Engine::World>& world);

}  // namespace TestSupport
