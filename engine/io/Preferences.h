#pragma once
// The preferences store: a small key/value table of strings, 32-bit integers and floats, kept in
// SQLite ("prefs.sqlite" in the persistent data folder).
//
// Values live in memory from the moment the store opens; Set, Delete and DeleteAll change only the
// memory copy, and Save writes every pending change to disk in one transaction. A change that was
// not saved is gone after a restart (closing the store does not save). A process killed at any
// point leaves the file holding the last completed Save (SQLite WAL journal); a power cut may lose
// the newest saves, never half of one.
//
// A file that cannot be read as a preferences database is reported and the store starts empty;
// the bad file is left as it is until the next Save, which moves it aside as "prefs.sqlite.corrupt"
// and writes a fresh database.
//
// Main thread only: no method may be called from a worker thread (checked in debug builds).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace Engine {

class Preferences {
public:
    static constexpr const char* FILE_NAME = "prefs.sqlite";

    /// Opens (or creates) the store in the given database file and loads its values. Missing
    /// parent folders are created. Never throws: failures are logged and leave an empty store.
    explicit Preferences(std::filesystem::path file);
    /// Closes the file without saving.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// The process-wide store, opened on first use as FILE_NAME in Paths::PersistentDataPath()
    /// (or in the folder given to ResetDefaultForTesting).
    static Preferences& Default();
    /// Closes the process-wide store without saving; the next Default() opens FILE_NAME in
    /// `folder` (or in the persistent data folder again when `folder` is empty).
    static void ResetDefaultForTesting(const std::filesystem::path& folder = {});

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);

    /// The stored value, or `defaultValue` when the key is absent or holds another kind of value.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes every change since the last successful Save in one transaction. True when the disk
    /// now holds exactly the memory copy's changes; false (logged) when nothing was written, in
    /// which case the changes stay pending and the next Save tries again.
    bool Save();

    /// The database file this store reads and writes.
    const std::filesystem::path& File() const { return m_file; }
    /// True while there are changes that Save has not yet written.
    bool HasPendingChanges() const { return m_clearAll || !m_pending.empty(); }

private:
    using Value = std::variant<std::string, std::int32_t, float>;
    enum class DiskState {
        Ready,        ///< open and loaded
        Unavailable,  ///< could not be opened (locked, no access, no folder): retried at Save
        Corrupt,      ///< not a readable preferences database: replaced at Save
    };

    using ValueMap = std::map<std::string, Value, std::less<>>;

    /// Opens and checks the database and reads every entry into `values`. Leaves m_db open only
    /// when the answer is Ready.
    DiskState OpenAndLoad(ValueMap& values);
    bool LoadAll(ValueMap& values, std::string& error, int& code);
    void CloseConnection();
    bool ReplaceCorruptFile();
    bool WriteTransaction(bool writeEverything);
    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    DiskState m_state = DiskState::Unavailable;
    ValueMap m_values;
    /// Changes since the last Save, by key: a value to write or none to delete. Ordered so a Save
    /// writes in a reproducible order.
    std::map<std::string, std::optional<Value>, std::less<>> m_pending;
    /// DeleteAll was called since the last Save: the table is emptied before m_pending applies.
    bool m_clearAll = false;

    static std::unique_ptr<Preferences> s_default;
    static std::filesystem::path s_defaultFolder;
};

}  // namespace Engine
