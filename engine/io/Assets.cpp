/*
 * Scans the assets folder into maps from names to file paths and answers lookups from them. The
 * first lookup goes through Ready, which picks a root if none is set and runs Build; SetRoot
 * builds at once for a given folder. Both work on the single Index held by TheIndex, and file
 * contents are read when asked for, not during the scan. Files added later stay unknown until
 * SetRoot runs again.
 */
#include "engine/io/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "engine/io/Log.h"

#ifndef VANTRO_DEFAULT_ASSETS
#define VANTRO_DEFAULT_ASSETS "assets"
#endif

namespace Engine {
namespace fs = std::filesystem;

namespace {
// What one scan found. sceneOrder is the manifest's list and may name scenes without a file.
// resources is an ordered map because ResourcesUnder walks a range of its keys.
struct Index {
    fs::path root;
    bool built = false;
    std::string firstScene;
    std::vector<std::string> sceneOrder;
    std::map<std::string, fs::path> scenes;
    std::map<std::string, fs::path> resources;
    std::unordered_map<std::string, fs::path> assets;
};

Index& TheIndex() {
    static Index s_index;
    return s_index;
}

std::string Generic(const fs::path& p) {
    return p.generic_string();
}

// "Popups/PopupInfo.prefab.json" -> "Popups/PopupInfo"
std::string StripExtensions(const std::string& relative) {
    const auto slash = relative.rfind('/');
    // The first dot after the last slash is the cut, so a double extension goes as a whole and
    // dots in folder names survive: "v1.2/a.prefab.json" becomes "v1.2/a".
    const auto dot = relative.find('.', slash == std::string::npos ? 0 : slash + 1);
    return dot == std::string::npos ? relative : relative.substr(0, dot);
}

void Build(Index& index) {
    // Set before the scan, so a missing folder is reported once instead of being searched again at
    // each later lookup.
    index.built = true;
    index.scenes.clear();
    index.resources.clear();
    index.assets.clear();
    index.sceneOrder.clear();
    index.firstScene.clear();
    std::error_code ec;
    if (!fs::is_directory(index.root, ec)) {
        Log::Error("assets folder '" + Generic(index.root) +
                   "' does not exist: pass --assets DIR or set VANTRO_ASSETS");
        return;
    }
    for (auto it = fs::recursive_directory_iterator(
             index.root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // An error on one entry is replaced by the result of the next increment; a failed
        // increment ends the walk, and what was indexed so far stays.
        if (!it->is_regular_file(ec)) continue;
        const std::string rel = Generic(fs::relative(it->path(), index.root, ec));
        index.assets.emplace(rel, it->path());
        if (rel.rfind("Resources/", 0) == 0) {
            const std::string key = StripExtensions(rel.substr(10));
            // emplace keeps the entry already there: "a.json" and "a.txt" in one folder share the
            // key "a", and the one the walk meets first wins.
            auto [pos, fresh] = index.resources.emplace(key, it->path());
            if (!fresh)
                Log::Warning("two resources share the path '" + key + "'; using " +
                             Generic(pos->second));
        }
        const std::string file = it->path().filename().string();
        const std::string suffix = ".scene.json";
        // The strict size test rejects a file called just ".scene.json", whose scene name would be
        // empty. Subfolders are not part of the name, so "Scenes/x/Main.scene.json" is "Main".
        if (rel.rfind("Scenes/", 0) == 0 && file.size() > suffix.size() &&
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0) {
            const std::string name = file.substr(0, file.size() - suffix.size());
            auto [pos, fresh] = index.scenes.emplace(name, it->path());
            if (!fresh)
                Log::Warning("two scenes are named '" + name + "'; using " + Generic(pos->second));
        }
    }
    const fs::path manifest = index.root / "manifest.json";
    std::ifstream in(manifest);
    if (!in) {
        Log::Warning("no manifest.json in '" + Generic(index.root) + "'");
        return;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error(Generic(manifest) + ": not a JSON object; no first scene");
        return;
    }
    // contains must come first: doc is const, and its operator[] must not be given a missing key.
    if (doc.contains("firstScene") && doc["firstScene"].is_string())
        index.firstScene = doc["firstScene"];
    if (doc.contains("scenes") && doc["scenes"].is_array()) {
        for (const auto& s : doc["scenes"]) {
            if (s.is_string()) index.sceneOrder.push_back(s.get<std::string>());
        }
    }
    // Reported but kept: FirstScene still returns the name, and ScenePath finds nothing for it.
    if (!index.firstScene.empty() && !index.scenes.count(index.firstScene)) {
        Log::Error(Generic(manifest) + ": firstScene '" + index.firstScene +
                   "' has no file Scenes/" + index.firstScene + ".scene.json");
    }
}

Index& Ready() {
    Index& index = TheIndex();
    if (!index.built) {
        if (index.root.empty()) {
            const char* env = std::getenv("VANTRO_ASSETS");
            index.root = env && *env ? fs::path(env) : Assets::DefaultRoot();
        }
        Build(index);
    }
    return index;
}
}  // namespace

std::filesystem::path Assets::DefaultRoot() {
    return VANTRO_DEFAULT_ASSETS;
}

// The root is replaced and the index rebuilt even when the folder does not exist; the result is
// then false and lookups find nothing.
bool Assets::SetRoot(const fs::path& root) {
    Index& index = TheIndex();
    index.root = root;
    Build(index);
    std::error_code ec;
    return fs::is_directory(root, ec);
}

const fs::path& Assets::Root() {
    return Ready().root;
}

std::string Assets::FirstScene() {
    return Ready().firstScene;
}

// With manifest order B, X, A and files A, B, C the result is B, A, C: X has no file, and C was
// not listed.
std::vector<std::string> Assets::SceneNames() {
    Index& index = Ready();
    std::vector<std::string> out;
    for (const auto& s : index.sceneOrder) {
        if (index.scenes.count(s)) out.push_back(s);
    }
    for (const auto& [name, path] : index.scenes) {
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
    return out;
}

std::optional<fs::path> Assets::ScenePath(const std::string& name) {
    Index& index = Ready();
    auto it = index.scenes.find(name);
    if (it == index.scenes.end()) return std::nullopt;
    return it->second;
}

std::optional<fs::path> Assets::ResourceFile(const std::string& resourcePath) {
    Index& index = Ready();
    auto it = index.resources.find(resourcePath);
    if (it == index.resources.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> Assets::ResourcesUnder(const std::string& folder) {
    Index& index = Ready();
    std::string prefix = folder;
    // The slash keeps "Configs" from matching "ConfigsOld/a". An empty folder leaves the prefix
    // empty and so lists every resource.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::string> out;
    // Keys are sorted, so those sharing the prefix sit side by side and the walk can stop at the
    // first mismatch.
    for (auto it = index.resources.lower_bound(prefix); it != index.resources.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(it->first);
    }
    return out;
}

std::optional<fs::path> Assets::AssetFile(const std::string& relativePath) {
    Index& index = Ready();
    auto it = index.assets.find(relativePath);
    if (it == index.assets.end()) return std::nullopt;
    return it->second;
}

namespace {
// None means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> ReadWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

std::optional<std::string> Assets::ReadAsset(const std::string& relativePath) {
    // The relative path wins, and a file found here that cannot be opened does not fall through to
    // the resource lookup.
    if (auto f = AssetFile(relativePath)) return ReadWhole(*f);
    if (auto f = ResourceFile(relativePath)) return ReadWhole(*f);
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& resourcePath) {
    if (auto f = Assets::ResourceFile(resourcePath)) return ReadWhole(*f);
    return std::nullopt;
}

}  // namespace Engine
