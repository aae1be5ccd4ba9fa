/*
 * Works out the data and cache folders afresh on each call: the override wins, then an absolute
 * XDG variable, then a folder below the home folder, and the result is created before it is
 * returned. The override is the only state kept between calls, and a mutex guards it.
 */
#include "engine/io/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "engine/io/Log.h"

namespace Engine {
namespace {
std::mutex s_mutex;
std::filesystem::path s_dataDirOverride;

// An XDG variable counts only when set to an absolute path.
std::filesystem::path XdgBase(const char* variable) {
    const char* value = std::getenv(variable);
    // An empty path tells the caller to use its default below the home folder.
    if (value == nullptr || value[0] == '\0') return {};
    std::filesystem::path path(value);
    if (!path.is_absolute()) {
        Log::Warning(std::string(variable) + " is not an absolute path ('" + value +
                     "'); using the default folder instead");
        return {};
    }
    return path;
}

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    // No usable HOME (service accounts, stripped environments): ask the password database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit; 16384 bytes serve then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    // A return of 0 also covers "no such user", which only a null result reveals. pw_dir points
    // into buffer, so it is copied into the returned path before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 &&
        result != nullptr && result->pw_dir != nullptr && result->pw_dir[0] == '/') {
        return result->pw_dir;
    }
    std::filesystem::path fallback =
        std::filesystem::temp_directory_path() / ("vantro-home-" + std::to_string(getuid()));
    Log::Error("no home folder found (HOME unset and no password entry); using " +
               fallback.string());
    return fallback;
}

std::filesystem::path Ensure(std::filesystem::path folder) {
    std::error_code error;
    // The error_code overload reports failure without throwing; a folder that already exists is no
    // error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log::Error("cannot create folder " + folder.string() + ": " + error.message());
    }
    return folder;
}

std::filesystem::path Override() {
    // The copy is made under the lock, so a concurrent SetDataDirOverride cannot change it midway.
    std::lock_guard lock(s_mutex);
    return s_dataDirOverride;
}
}  // namespace

std::filesystem::path Paths::PersistentDataPath() {
    if (auto dir = Override(); !dir.empty()) return Ensure(dir);
    std::filesystem::path base = XdgBase("XDG_DATA_HOME");
    if (base.empty()) base = HomeFolder() / ".local" / "share";
    return Ensure(base / GAME_FOLDER);
}

std::filesystem::path Paths::TemporaryCachePath() {
    if (auto dir = Override(); !dir.empty()) return Ensure(dir / "cache");
    std::filesystem::path base = XdgBase("XDG_CACHE_HOME");
    if (base.empty()) base = HomeFolder() / ".cache";
    return Ensure(base / GAME_FOLDER);
}

void Paths::SetDataDirOverride(const std::filesystem::path& dir) {
    std::filesystem::path resolved;
    if (!dir.empty()) {
        std::error_code error;
        resolved = std::filesystem::absolute(dir, error);
        if (error) resolved = dir;
        resolved = resolved.lexically_normal();
        // "DIR/" and "DIR" name the same folder; keep one form so paths compare equal.
        if (!resolved.has_filename() && resolved != resolved.root_path()) {
            // "/srv/a/../b/" is normalised to "/srv/b/", which has no filename, and becomes
            // "/srv/b". The root "/" has none either and is kept.
            resolved = resolved.parent_path();
        }
    }
    // Locked only for the swap. An empty dir arrives here as an empty path, which Override's
    // callers read as no override.
    std::lock_guard lock(s_mutex);
    s_dataDirOverride = std::move(resolved);
}

}  // namespace Engine
