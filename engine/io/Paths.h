#pragma once
// Where the game keeps its files: the persistent data folder (preferences, save data, caches that
// must survive) and the temporary cache folder (downloads that may be thrown away).

#include <filesystem>

namespace Engine {

class Paths {
public:
    /// The folder name used under the XDG base folders.
    static constexpr const char* GAME_FOLDER = "vantro";

    /// $XDG_DATA_HOME/vantro/, or ~/.local/share/vantro/ when XDG_DATA_HOME is unset, empty or
    /// relative (the XDG rules ignore relative values). With a data-dir override: that folder.
    /// The folder is created when missing; a failure to create it is logged and the path is still
    /// returned, so the caller's own file operation reports the error. Any thread.
    static std::filesystem::path PersistentDataPath();

    /// $XDG_CACHE_HOME/vantro/, or ~/.cache/vantro/. With a data-dir override: DIR/cache.
    /// Created when missing, as above. Any thread.
    static std::filesystem::path TemporaryCachePath();

    /// The game's `--data-dir DIR` flag: persistent data in DIR, the temporary cache in DIR/cache.
    /// A relative DIR is made absolute now, so a later change of working folder does not move it.
    /// An empty path removes the override. Set it before anything opens files (the default
    /// preferences store keeps the folder it was opened in).
    static void SetDataDirOverride(const std::filesystem::path& dir);
};

}  // namespace Engine
