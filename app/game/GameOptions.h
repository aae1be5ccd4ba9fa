#pragma once
// Command line of the game executable.

#include <optional>
#include <string>
#include <vector>

struct GameOptions {
    bool help = false;
    bool headless = false;
    bool forceWindow = false;
    long frames = -1;  // -1: until the input ends, or the built-in demo
    std::string inputFile;
    std::string screenshotFile;
    std::string dataDir;
    std::string assetsDir;
    std::string backendUrl;          // base URI of every backend environment
    std::string backendCaFile;       // extra trusted CA (a local test backend)
    std::string promotionImageHost;  // base address of the house-ad pictures
    std::string scene;               // overrides the manifest's first scene
    bool quiet = false;

    /// Parses argv; on error returns none and sets `error`.
    static std::optional<GameOptions> Parse(const std::vector<std::string>& args,
                                            std::string& error);
    static const char* Usage();
};
