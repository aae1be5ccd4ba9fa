#include "backend/CacheVersioning.h"

#include "backend/AuthDetails.h"
#include "backend/Cache/VersionNumber.h"
#include "backend/ServerCache.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/io/Preferences.h"

namespace TNServer {

void CacheVersioning::AddObjectsTypesToKeepInCache() {
    m_objectTypesToKeepInCache.push_back("base_inventory");
    m_objectTypesToKeepInCache.push_back("bank");
}

void CacheVersioning::InitialiseCache(const std::string& runningVersion, AuthDetails& identity,
                                      ServerCache& cache) {
    const std::string stored = identity.authGameEditionVersion;
    if (stored == runningVersion) {
        cache.LoadCache();
        return;
    }
    Engine::Preferences& prefs = Engine::Preferences::Default();
    if (prefs.IsDiskUnavailable()) {
        // The stored version is unknown, not absent: this is no new install and no new version,
        // and the cache of the last run stays as it is.
        m_isNewInstallation = false;
        cache.LoadCache();
        return;
    }
    m_isNewInstallation = stored.empty();
    if (m_isNewInstallation) {
        prefs.SetString(INSTALLED_ON_VERSION_KEY, runningVersion);
    } else if (!prefs.HasKey(INSTALLED_ON_VERSION_KEY)) {
        prefs.SetString(INSTALLED_ON_VERSION_KEY, stored);
    }
    std::vector<std::string> diffs;
    if (!m_isNewInstallation && identity.freezeRequests) {
        if (auto list = Engine::Resources::LoadText(ServerCache::DIFF_VERSIONS))
            diffs = DiffVersionsAfter(*list, stored);
    }
    m_isNewVersion = true;
    // Until the new disk copy is written the version change is not done: the stored version
    // stays, so the next start runs it again from the old copy, which is still on disk.
    if (cache.CleanAndLoadCache(m_objectTypesToKeepInCache, diffs))
        identity.authGameEditionVersion = runningVersion;
    else
        Engine::Log::Warning(
            "the cache of the new app version could not be written; the update "
            "of the cache runs again at the next start");
    if (!identity.SaveToPlayerPreferences())
        Engine::Log::Warning("backend identity could not be saved after the version change");
}

std::vector<std::string> CacheVersioning::DiffVersionsAfter(const std::string& listText,
                                                            const std::string& storedVersion) {
    std::vector<std::string> out;
    const auto stored = Cache::VersionNumber::Parse(storedVersion);
    if (!stored) {
        Engine::Log::Warning("stored app version '" + storedVersion +
                             "' is not a version number; no cache diffs applied");
        return out;
    }
    std::size_t start = 0;
    while (start <= listText.size()) {
        std::size_t end = listText.find('\n', start);
        if (end == std::string::npos) end = listText.size();
        std::string line = listText.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (line.empty()) continue;
        const auto version = Cache::VersionNumber::Parse(line);
        if (!version) {
            Engine::Log::Warning("cache diff list line '" + line +
                                 "' is not a version number; skipped");
            continue;
        }
        if (*version > *stored) out.push_back(line);
    }
    return out;
}

}  // namespace TNServer
