#pragma once
// The asset index: everything the game loads is looked up by name in an index built from the
// files under the assets folder, never by joining a name into a file path, so a name that came
// from outside (a backend document, say) cannot reach beyond the assets.
//   assets/manifest.json          {"firstScene": "...", "scenes": ["...", ...]}
//   assets/Scenes/**/NAME.scene.json            scenes, by NAME
//   assets/Resources/**/PATH.EXT                resources (templates, text), by "PATH" without
//                                               the extension, case-exact ("Popups/PopupInfo")
//   assets/**                                   other assets by their relative path

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

class Assets {
public:
    /// Points the index at an assets folder (re-reads it). Defaults to $VANTRO_ASSETS, then the
    /// source tree's assets folder.
    static bool SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    /// The game's own assets folder of this build (used when neither SetRoot nor VANTRO_ASSETS
    /// names one).
    static std::filesystem::path DefaultRoot();

    /// The first scene named in the manifest, empty when none.
    static std::string FirstScene();
    /// Scene names in manifest order, then the rest by name.
    static std::vector<std::string> SceneNames();
    /// File of a scene name; none when the index has no such scene.
    static std::optional<std::filesystem::path> ScenePath(const std::string& name);

    /// File of a resource path ("Popups/PopupInfo"); none when absent.
    static std::optional<std::filesystem::path> ResourceFile(const std::string& resourcePath);
    /// Resource paths directly or indirectly under a folder ("Configs/Diffs"), sorted.
    static std::vector<std::string> ResourcesUnder(const std::string& folder);
    /// File of any asset by its path relative to the assets folder ("Sounds/shot.wav").
    static std::optional<std::filesystem::path> AssetFile(const std::string& relativePath);

    /// Reads an asset (by relative path) or a resource (by resource path) whole.
    static std::optional<std::string> ReadAsset(const std::string& relativePath);
};

/// Text assets and object templates by resource path.
class Resources {
public:
    /// The text of a resource; none when absent (the engine's text asset).
    static std::optional<std::string> LoadText(const std::string& resourcePath);
    /// The prototype of an object template, loaded once and kept; null when missing or
    /// malformed (the reason is logged once). Clone it with Instantiate.
    static GameObject* LoadTemplate(const std::string& resourcePath);
    /// Releases what no object holds (memory warning): cached failed look-ups; loaded
    /// templates stay, since components keep them to clone from. Returns how many went.
    static int UnloadUnusedAssets();
};

}  // namespace Engine
