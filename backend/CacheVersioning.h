#pragma once
// The document cache across app versions: at start-up the disk copy loads as it is when the
// stored edition version is the running one; otherwise the version change runs (documents of the
// kept types survive, the packaged diffs newer than the stored version apply while requests are
// frozen) and the running version is stored with the identity.

#include <string>
#include <vector>

namespace TNServer {

struct AuthDetails;
class ServerCache;

class CacheVersioning {
public:
    static constexpr const char* INSTALLED_ON_VERSION_KEY = "installed_on_version_key";

    /// Lists the document types kept across a version change: "base_inventory", then "bank".
    void AddObjectsTypesToKeepInCache();
    const std::vector<std::string>& GetObjectTypesToKeepInCache() const {
        return m_objectTypesToKeepInCache;
    }
    /// Loads `cache` or runs the version change to `runningVersion`, reading and storing the
    /// edition version of `identity`.
    void InitialiseCache(const std::string& runningVersion, AuthDetails& identity,
                         ServerCache& cache);
    /// Whether a version change ran in this process.
    bool IsNewVersion() const { return m_isNewVersion; }
    bool IsNewInstallation() const { return m_isNewInstallation; }
    /// The lines of the packaged diff list that are versions greater than `storedVersion`, in
    /// file order; empty and malformed lines, or a stored version that is not one, give none.
    static std::vector<std::string> DiffVersionsAfter(const std::string& listText,
                                                      const std::string& storedVersion);

private:
    std::vector<std::string> m_objectTypesToKeepInCache;
    bool m_isNewInstallation = false;
    bool m_isNewVersion = false;
};

}  // namespace TNServer
