#include "engine/io/Preferences.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Threads.h"

namespace Engine {

std::unique_ptr<Preferences> Preferences::s_default;
std::filesystem::path Preferences::s_defaultFolder;

namespace {
// Stored in the `kind` column: the value column alone cannot tell a float 3 from an int 3.
enum Kind : int { KIND_STRING = 0, KIND_INT = 1, KIND_FLOAT = 2 };

constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr int BUSY_TIMEOUT_MS = 2000;

// Failures that say something about the surroundings (locks, access, disk) rather than about the
// file's content. Those leave the file alone and are retried; anything else means the file is not
// a preferences database.
bool IsTransient(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_AUTH:
        case SQLITE_NOLFS:
        case SQLITE_PROTOCOL:
            return true;
        default:
            return false;
    }
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        m_code = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(m_statement); }
    bool Ok() const { return m_code == SQLITE_OK; }
    int Code() const { return m_code; }
    sqlite3_stmt* Get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_code;
};

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string Describe(sqlite3* db, int code) {
    std::string text = sqlite3_errstr(code);
    if (db != nullptr) {
        const char* message = sqlite3_errmsg(db);
        if (message != nullptr && text != message) text += std::string(" (") + message + ")";
    }
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// SQLite creates a new database as an empty file and writes its first page later, so a process
// killed in between would leave an empty file where the store lives. A new store is therefore made
// whole under a temporary name and renamed into place; an empty file under the real name then
// always means lost content. Returns false when the temporary file cannot be made, in which case
// the caller lets SQLite create the file in place as before.
bool CreateWhole(const std::filesystem::path& file) {
    const std::filesystem::path fresh = WithSuffix(file, ".new");
    std::error_code error;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(WithSuffix(fresh, suffix), error);
    }
    sqlite3* db = nullptr;
    int code =
        sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A rollback journal and a full sync: the file is complete on disk once closed, with nothing
    // left in a side file that the rename would not carry along.
    if (code == SQLITE_OK) code = Exec(db, "PRAGMA journal_mode=DELETE");
    if (code == SQLITE_OK) code = Exec(db, "PRAGMA synchronous=FULL");
    if (code == SQLITE_OK) code = Exec(db, CREATE_TABLE);
    if (db != nullptr) sqlite3_close_v2(db);
    if (code == SQLITE_OK) {
        // Another process may have made the file meanwhile: never write over it.
        if (!std::filesystem::exists(file, error)) std::filesystem::rename(fresh, file, error);
        if (!error) {
            std::filesystem::remove(fresh, error);
            return true;
        }
    }
    std::filesystem::remove(fresh, error);
    return false;
}
}  // namespace

// The worker that tries a file which could not be opened until it opens (or turns out damaged).
struct Preferences::Retry {
    std::filesystem::path file;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable attempted;
    bool stop = false;
    bool kick = false;
    int began = 0;          // attempts started
    int ended = 0;          // attempts finished
    bool finished = false;  // opened or found damaged: the fields below are the result
    DiskState state = DiskState::Unavailable;
    sqlite3* db = nullptr;
    ValueMap values;
    std::string report;
    std::thread thread;
};

Preferences::Preferences(std::filesystem::path file) : m_file(std::move(file)) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (m_file.has_parent_path()) Files::CreateDirectories(m_file.parent_path());
    m_state = OpenAndLoad(m_values);
    if (m_state == DiskState::Unavailable) StartRetry();
}

Preferences::~Preferences() {
    StopRetry();
    CloseConnection();
}

void Preferences::StartRetry() {
    if (m_retry) return;
    m_retry = std::make_unique<Retry>();
    m_retry->file = m_file;
    m_retry->thread = std::thread(&Preferences::RunRetry, std::ref(*m_retry));
}

void Preferences::StopRetry() {
    if (!m_retry) return;
    {
        std::lock_guard lock(m_retry->mutex);
        m_retry->stop = true;
    }
    m_retry->wake.notify_all();
    if (m_retry->thread.joinable()) m_retry->thread.join();
    if (m_retry->db != nullptr) sqlite3_close_v2(m_retry->db);
    m_retry.reset();
}

void Preferences::RunRetry(Retry& retry) {
    std::unique_lock lock(retry.mutex);
    const auto pause = std::chrono::duration<double>(RETRY_SECONDS);
    while (!retry.stop) {
        retry.wake.wait_for(lock, pause, [&] { return retry.stop || retry.kick; });
        if (retry.stop) break;
        retry.kick = false;
        ++retry.began;
        lock.unlock();
        sqlite3* db = nullptr;
        ValueMap values;
        std::string report;
        const DiskState state = OpenFile(retry.file, db, values, report);
        lock.lock();
        ++retry.ended;
        retry.report = std::move(report);
        if (state != DiskState::Unavailable) {
            retry.state = state;
            retry.db = db;
            retry.values = std::move(values);
            retry.finished = true;
            retry.attempted.notify_all();
            break;
        }
        retry.attempted.notify_all();
    }
}

void Preferences::RetryNowForTesting() {
    if (!m_retry) return;
    std::unique_lock lock(m_retry->mutex);
    if (m_retry->finished) return;
    // An attempt already under way may have begun before the caller's change (a lock let go):
    // wait for one that begins after this call.
    const int next = m_retry->began + 1;
    m_retry->kick = true;
    m_retry->wake.notify_all();
    m_retry->attempted.wait(lock, [&] { return m_retry->finished || m_retry->ended >= next; });
}

bool Preferences::PollDisk() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (m_state != DiskState::Unavailable || !m_retry) return false;
    DiskState state;
    ValueMap onDisk;
    std::string report;
    sqlite3* db = nullptr;
    {
        std::lock_guard lock(m_retry->mutex);
        if (!m_retry->finished) {
            if (!m_retry->report.empty()) Report(m_retry->report);
            return false;
        }
        state = m_retry->state;
        db = m_retry->db;
        m_retry->db = nullptr;
        onDisk = std::move(m_retry->values);
        report = m_retry->report;
    }
    StopRetry();
    if (state == DiskState::Corrupt) {
        Report(report);
        m_state = DiskState::Corrupt;
        return true;
    }
    CloseConnection();
    m_db = db;
    m_state = DiskState::Ready;
    m_lastReport.clear();
    // The file's entries come back under the changes made meanwhile, so memory ends up equal to
    // what the file holds after the next save.
    if (m_clearAll) onDisk.clear();
    for (const auto& [key, change] : m_pending) {
        if (change) {
            onDisk[key] = *change;
        } else {
            onDisk.erase(key);
        }
    }
    m_values = std::move(onDisk);
    Log::Info("preferences file " + m_file.string() + " opened");
    return true;
}

Preferences& Preferences::Default() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!s_default) {
        std::filesystem::path folder =
            s_defaultFolder.empty() ? Paths::PersistentDataPath() : s_defaultFolder;
        s_default = std::make_unique<Preferences>(folder / FILE_NAME);
    }
    return *s_default;
}

void Preferences::ResetDefaultForTesting(const std::filesystem::path& folder) {
    ENGINE_ASSERT_MAIN_THREAD();
    s_default.reset();
    s_defaultFolder = folder;
}

Preferences::DiskState Preferences::OpenFile(const std::filesystem::path& file, sqlite3*& db,
                                             ValueMap& values, std::string& report) {
    values.clear();
    // SQLite takes an empty file for a new database and would write over it; but the store never
    // leaves its file empty, so an empty one has lost its content and is kept aside like any
    // other damaged file (unless a journal beside it still holds what was written).
    std::error_code sizeError;
    if (!std::filesystem::exists(file, sizeError) && !sizeError &&
        !std::filesystem::exists(WithSuffix(file, "-wal"), sizeError)) {
        CreateWhole(file);
    }
    if (std::filesystem::is_regular_file(file, sizeError) &&
        std::filesystem::file_size(file, sizeError) == 0 && !sizeError) {
        const std::filesystem::path wal = WithSuffix(file, "-wal");
        std::error_code walError;
        if (!std::filesystem::is_regular_file(wal, walError) ||
            std::filesystem::file_size(wal, walError) == 0) {
            report = ("preferences file " + file.string() +
                      " is unreadable: it is empty (0 bytes); starting with empty preferences. The "
                      "file is kept until the next save, which moves it to " +
                      WithSuffix(file, ".corrupt").string() + " and writes a new one");
            return DiskState::Corrupt;
        }
    }
    int code =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string error;
    bool ok = code == SQLITE_OK;
    if (ok) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
        // Until the file is known to be good, closing must not write into it (a WAL checkpoint
        // would), so a bad file stays exactly as it was found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ok = LoadAll(db, file, values, error, code);
    } else {
        error = Describe(db, code);
    }
    if (!ok) {
        if (db != nullptr) sqlite3_close_v2(db);
        db = nullptr;
        values.clear();
        if (IsTransient(code)) {
            report = "preferences file " + file.string() + " cannot be opened: " + error +
                     "; starting with empty preferences, retried until it opens";
            return DiskState::Unavailable;
        }
        report = ("preferences file " + file.string() + " is unreadable: " + error +
                  "; starting with empty preferences. The file is kept until the next save, "
                  "which moves it to " +
                  WithSuffix(file, ".corrupt").string() + " and writes a new one");
        return DiskState::Corrupt;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return DiskState::Ready;
}

Preferences::DiskState Preferences::OpenAndLoad(ValueMap& values) {
    CloseConnection();
    std::string report;
    DiskState state = OpenFile(m_file, m_db, values, report);
    if (state == DiskState::Ready) {
        m_lastReport.clear();
    } else {
        Report(report);
    }
    return state;
}

void Preferences::Report(const std::string& message) {
    // A retry that fails the same way (a folder in the file's place, a lock held for minutes)
    // says nothing new: once per run is enough.
    if (message == m_lastReport) return;
    m_lastReport = message;
    Log::Error(message);
}

bool Preferences::LoadAll(sqlite3* db, const std::filesystem::path& file, ValueMap& values,
                          std::string& error, int& code) {
    values.clear();
    // quick_check reads every page, so damage anywhere is found now rather than at some later save.
    {
        Statement check(db, "PRAGMA quick_check");
        if (!check.Ok()) {
            code = check.Code();
            error = Describe(db, code);
            return false;
        }
        code = sqlite3_step(check.Get());
        if (code != SQLITE_ROW) {
            error = Describe(db, code);
            return false;
        }
        const unsigned char* verdict = sqlite3_column_text(check.Get(), 0);
        std::string answer = verdict != nullptr ? reinterpret_cast<const char*>(verdict) : "";
        if (answer != "ok") {
            code = SQLITE_CORRUPT;
            error = "integrity check failed: " + answer;
            return false;
        }
    }
    // Everything up to here only read the file. Before anything writes to it (the journal mode
    // lives in its header), make sure it is ours: no tables but `prefs` (and SQLite's own), and
    // that one readable.
    {
        Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
        if (!tables.Ok()) {
            code = tables.Code();
            error = Describe(db, code);
            return false;
        }
        bool hasTable = false;
        while ((code = sqlite3_step(tables.Get())) == SQLITE_ROW) {
            auto name = reinterpret_cast<const char*>(sqlite3_column_text(tables.Get(), 0));
            std::string table = name ? name : "";
            // SQLite's own tables (the statistics ANALYZE leaves) belong to no other program.
            if (table.rfind("sqlite_", 0) == 0) continue;
            if (table != "prefs") {
                code = SQLITE_FORMAT;
                error = "it holds a table '" + table + "' of another program";
                return false;
            }
            hasTable = true;
        }
        if (code != SQLITE_DONE) {
            error = Describe(db, code);
            return false;
        }
        if (hasTable) {
            Statement shape(db, "SELECT key, kind, value FROM prefs LIMIT 0");
            if (!shape.Ok()) {
                code = shape.Code();
                error = "its prefs table has another layout: " + Describe(db, code);
                return false;
            }
        }
    }
    {
        Statement mode(db, "PRAGMA journal_mode=WAL");
        code = mode.Ok() ? sqlite3_step(mode.Get()) : mode.Code();
        if (code != SQLITE_ROW) {
            error = Describe(db, code);
            return false;
        }
        const unsigned char* name = sqlite3_column_text(mode.Get(), 0);
        if (name == nullptr || std::string(reinterpret_cast<const char*>(name)) != "wal") {
            Log::Warning("preferences file " + file.string() +
                         " cannot use the WAL journal; using " +
                         (name ? reinterpret_cast<const char*>(name) : "?"));
        }
    }
    // NORMAL with WAL: a commit survives a killed process; only a power cut may lose the newest
    // commits, and never leaves a half-written one.
    if ((code = Exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK ||
        (code = Exec(db, CREATE_TABLE)) != SQLITE_OK) {
        error = Describe(db, code);
        return false;
    }

    Statement select(db, "SELECT key, kind, value FROM prefs");
    if (!select.Ok()) {
        code = select.Code();
        error = Describe(db, code);
        return false;
    }
    int skipped = 0;
    while ((code = sqlite3_step(select.Get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.Get();
        int keyType = sqlite3_column_type(row, 0);
        if (keyType != SQLITE_TEXT && keyType != SQLITE_BLOB) {
            ++skipped;
            continue;
        }
        auto keyData = static_cast<const char*>(sqlite3_column_blob(row, 0));
        std::string key(keyData ? keyData : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        int valueType = sqlite3_column_type(row, 2);
        switch (sqlite3_column_int64(row, 1)) {
            case KIND_STRING:
                if (valueType == SQLITE_TEXT || valueType == SQLITE_BLOB) {
                    auto data = static_cast<const char*>(sqlite3_column_blob(row, 2));
                    values[key] = std::string(data ? data : "",
                                              static_cast<size_t>(sqlite3_column_bytes(row, 2)));
                    continue;
                }
                break;
            case KIND_INT:
                if (valueType == SQLITE_INTEGER) {
                    sqlite3_int64 number = sqlite3_column_int64(row, 2);
                    if (number >= std::numeric_limits<std::int32_t>::min() &&
                        number <= std::numeric_limits<std::int32_t>::max()) {
                        values[key] = static_cast<std::int32_t>(number);
                        continue;
                    }
                }
                break;
            case KIND_FLOAT:
                if (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER) {
                    values[key] = static_cast<float>(sqlite3_column_double(row, 2));
                    continue;
                }
                // SQLite stores a NaN as NULL.
                if (valueType == SQLITE_NULL) {
                    values[key] = std::numeric_limits<float>::quiet_NaN();
                    continue;
                }
                break;
            default:
                break;
        }
        ++skipped;
    }
    if (code != SQLITE_DONE) {
        error = Describe(db, code);
        return false;
    }
    code = SQLITE_OK;
    if (skipped > 0) {
        Log::Warning("preferences file " + file.string() + ": " + std::to_string(skipped) +
                     " entries of an unknown form were skipped (left in the file)");
    }
    return true;
}

void Preferences::CloseConnection() {
    // Before the close: a statement left open would keep the file open after it.
    FinalizeWrites();
    if (m_db == nullptr) return;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool Preferences::ReplaceCorruptFile() {
    CloseConnection();
    const std::filesystem::path aside = WithSuffix(m_file, ".corrupt");
    std::error_code error;
    // A journal beside the bad file belongs to it: left in place it would be replayed into the new
    // database.
    for (const char* suffix : {"-wal", "-journal"}) {
        std::filesystem::path journal = WithSuffix(m_file, suffix);
        std::filesystem::path journalAside = WithSuffix(aside, suffix);
        std::filesystem::remove(journalAside, error);
        if (std::filesystem::exists(journal, error)) {
            std::filesystem::rename(journal, journalAside, error);
            if (error) std::filesystem::remove(journal, error);
        }
    }
    std::filesystem::remove(WithSuffix(m_file, "-shm"), error);
    if (std::filesystem::exists(m_file, error)) {
        std::filesystem::rename(m_file, aside, error);
        if (error) {
            Log::Error("cannot move the unreadable preferences file " + m_file.string() + " to " +
                       aside.string() + ": " + error.message() + "; preferences not saved");
            return false;
        }
        Log::Warning("unreadable preferences file moved to " + aside.string());
    }
    ValueMap onDisk;
    DiskState state = OpenAndLoad(onDisk);
    if (state != DiskState::Ready) {
        m_state = state;
        if (state == DiskState::Unavailable) StartRetry();
        return false;
    }
    m_state = DiskState::Ready;
    return true;
}

bool Preferences::Save() {
    ENGINE_ASSERT_MAIN_THREAD();
    switch (m_state) {
        case DiskState::Ready:
            if (!HasPendingChanges()) return true;
            return WriteTransaction(false);
        case DiskState::Corrupt:
            if (!ReplaceCorruptFile()) return false;
            return WriteTransaction(true);
        case DiskState::Unavailable:
            // Never waits for the file here: the retry runs on its own thread.
            if (!PollDisk()) return false;
            if (m_state == DiskState::Corrupt) {
                if (!ReplaceCorruptFile()) return false;
                return WriteTransaction(true);
            }
            return WriteTransaction(false);
    }
    return false;
}

int Preferences::PrepareWrites() {
    if (m_begin != nullptr) return SQLITE_OK;
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&m_begin, "BEGIN IMMEDIATE"},
        {&m_commit, "COMMIT"},
        {&m_upsert, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"},
        {&m_remove, "DELETE FROM prefs WHERE key = ?1"},
    };
    // Kept for the connection's life: SQLite then keeps them apart from its short-lived ones.
    for (const auto& [statement, sql] : statements) {
        const int code =
            sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (code != SQLITE_OK) {
            FinalizeWrites();
            return code;
        }
    }
    return SQLITE_OK;
}

void Preferences::FinalizeWrites() {
    for (sqlite3_stmt** statement : {&m_begin, &m_commit, &m_upsert, &m_remove}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
}

bool Preferences::WriteTransaction(bool writeEverything) {
    // One step of a kept statement, reset after it (a failed one too), so that between saves it
    // holds neither a lock nor the keys it was bound to.
    auto run = [](sqlite3_stmt* statement) {
        const int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return code;
    };
    int code = PrepareWrites();
    if (code == SQLITE_OK && (code = run(m_begin)) == SQLITE_DONE) code = SQLITE_OK;
    if (code != SQLITE_OK) {
        Log::Error("preferences not saved to " + m_file.string() + ": " + Describe(m_db, code));
        return false;
    }
    auto fail = [&](int failure) {
        std::string text = Describe(m_db, failure);
        Exec(m_db, "ROLLBACK");
        Log::Error("preferences not saved to " + m_file.string() + ": " + text);
        if ((failure & 0xff) == SQLITE_CORRUPT || (failure & 0xff) == SQLITE_NOTADB) {
            // Damage found while writing: the next save rewrites the file from memory.
            m_state = DiskState::Corrupt;
        }
        return false;
    };

    auto write = [&](const std::string& key, const Value& value) {
        sqlite3_stmt* s = m_upsert;
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const auto* text = std::get_if<std::string>(&value)) {
            sqlite3_bind_int(s, 2, KIND_STRING);
            sqlite3_bind_text(s, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(s, 2, KIND_INT);
            sqlite3_bind_int(s, 3, *number);
        } else {
            sqlite3_bind_int(s, 2, KIND_FLOAT);
            sqlite3_bind_double(s, 3, static_cast<double>(std::get<float>(value)));
        }
        return run(s);
    };

    if (writeEverything || m_clearAll) {
        if ((code = Exec(m_db, "DELETE FROM prefs")) != SQLITE_OK) return fail(code);
    }
    if (writeEverything) {
        for (const auto& [key, value] : m_values) {
            if ((code = write(key, value)) != SQLITE_DONE) return fail(code);
        }
    } else {
        for (const auto& [key, change] : m_pending) {
            if (change) {
                code = write(key, *change);
            } else {
                sqlite3_bind_text(m_remove, 1, key.data(), static_cast<int>(key.size()),
                                  SQLITE_STATIC);
                code = run(m_remove);
            }
            if (code != SQLITE_DONE) return fail(code);
        }
    }
    if ((code = run(m_commit)) != SQLITE_DONE) return fail(code);
    m_pending.clear();
    m_clearAll = false;
    return true;
}

void Preferences::Set(std::string_view key, Value value) {
    ENGINE_ASSERT_MAIN_THREAD();
    std::string name(key);
    m_values[name] = value;
    m_pending[std::move(name)] = std::move(value);
}

const Preferences::Value* Preferences::Find(std::string_view key) const {
    ENGINE_ASSERT_MAIN_THREAD();
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}
void Preferences::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const Value* value = Find(key);
    const auto* number = value ? std::get_if<std::int32_t>(value) : nullptr;
    return number ? *number : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const auto* number = value ? std::get_if<float>(value) : nullptr;
    return number ? *number : defaultValue;
}

bool Preferences::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void Preferences::DeleteKey(std::string_view key) {
    ENGINE_ASSERT_MAIN_THREAD();
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        // Absent in memory may still be on disk (an entry skipped at load): delete it there too
        // unless the table is being emptied anyway.
        if (!m_clearAll) m_pending[std::string(key)] = std::nullopt;
        return;
    }
    m_values.erase(it);
    m_pending[std::string(key)] = std::nullopt;
}

void Preferences::DeleteAll() {
    ENGINE_ASSERT_MAIN_THREAD();
    m_values.clear();
    m_pending.clear();
    m_clearAll = true;
}

}  // namespace Engine
