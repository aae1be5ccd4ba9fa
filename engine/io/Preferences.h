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
// A file that cannot be read as a preferences database (an empty file included) is reported and
// the store starts empty; the bad file is left as it is until the next Save, which moves it aside
// as "prefs.sqlite.corrupt" and writes a fresh database.
//
// A file that cannot be opened at all (another process holds its lock, the disk is full, no
// access) is retried on a worker thread, never on the main thread, every RETRY_SECONDS. Until it
// opens the store lives in memory and Save writes nothing; the Save (or PollDisk) after it opened
// reads the file and applies the changes made meanwhile on top of it.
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
struct sqlite3_stmt;

namespace Engine {

class Preferences {
public:
    static constexpr const char* FILE_NAME = "prefs.sqlite";
    /// Pause between two tries of a file that could not be opened.
    static constexpr double RETRY_SECONDS = 1.0;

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
    /// True while the file could not be opened (locked, no access, disk full): what it holds is
    /// unknown, so the values read are not evidence that a key is absent.
    bool IsDiskUnavailable() const { return m_state == DiskState::Unavailable; }
    /// Takes in the file when the retry has opened it since the last call: its entries, with the
    /// changes made meanwhile on top. True when the store has just become readable (or was found
    /// damaged, and is replaced at the next Save); false when nothing changed.
    bool PollDisk();
    /// Wakes the retry and waits until it has tried the file once more (for tests, which do not
    /// wait out RETRY_SECONDS). Returns at once when nothing is being retried.
    void RetryNowForTesting();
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
    struct Retry;

    DiskState OpenAndLoad(ValueMap& values);
    /// Opens `file` into `db` and reads it; any thread. `report` says why it failed.
    static DiskState OpenFile(const std::filesystem::path& file, sqlite3*& db, ValueMap& values,
                              std::string& report);
    static bool LoadAll(sqlite3* db, const std::filesystem::path& file, ValueMap& values,
                        std::string& error, int& code);
    static void RunRetry(Retry& retry);
    void StartRetry();
    void StopRetry();
    void CloseConnection();
    /// Logs an error unless it repeats the last one.
    void Report(const std::string& message);
    bool ReplaceCorruptFile();
    bool WriteTransaction(bool writeEverything);
    /// Prepares the statements of a save on m_db unless they are; the SQLite code.
    int PrepareWrites();
    void FinalizeWrites();
    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    /// The statements of a save, kept for as long as m_db (preparing them each time took about
    /// a third of a save).
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_remove = nullptr;
    DiskState m_state = DiskState::Unavailable;
    ValueMap m_values;
    /// Changes since the last Save, by key: a value to write or none to delete. Ordered so a Save
    /// writes in a reproducible order.
    std::map<std::string, std::optional<Value>, std::less<>> m_pending;
    /// DeleteAll was called since the last Save: the table is emptied before m_pending applies.
    bool m_clearAll = false;
    /// The last failure logged by OpenAndLoad; empty once the file opened.
    std::string m_lastReport;
    std::unique_ptr<Retry> m_retry;

    static std::unique_ptr<Preferences> s_default;
    static std::filesystem::path s_defaultFolder;
};

}  // namespace Engine
