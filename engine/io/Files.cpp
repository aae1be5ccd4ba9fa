/*
 * Reads, writes and lists files, reporting failure through return values and, for most operations,
 * the log. A write goes to a temporary file beside the target, is flushed, and is then renamed
 * over it, so a reader finds either the old content or the whole new one. The text calls are thin
 * layers over the byte calls. Calls share a counter for temporary names and the set of targets
 * already cleared of leftovers.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/io/Log.h"

namespace Engine {
namespace {
// Together with the process id this keeps temporary names distinct between threads and processes
// writing the same target.
std::atomic<std::uint64_t> s_tempCounter{0};

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// The error code is a parameter because cleanup done before logging can overwrite errno.
void LogFailure(const char* what, const std::filesystem::path& path, int error) {
    Log::Error(std::string(what) + " " + path.string() + ": " + ErrnoText(error));
}

// Owns one descriptor and closes it when the scope ends; copying is off because two owners would
// close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    /// Returns the close result so a write error reported only at close is not lost.
    int Close() {
        if (m_fd < 0) return 0;
        int result = ::close(m_fd);
        // Cleared even when close failed: the number may already belong to a file another thread
        // opened, so it must not be closed again. A second Close returns 0.
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

bool WriteFully(int fd, const std::uint8_t* data, size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked: if 60 of 100 are taken, the next round offers the
        // other 40. EINTR means a signal came before anything was written, so the call is
        // repeated.
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    // A bare name such as "save.json" has no parent, and an empty path can be neither opened nor
    // listed.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// Removes the temporaries of `path` that a writer killed before its rename left behind (they
/// would pile up over the years). Only names of exactly our temporary form for this target, of
/// regular files, whose writer process no longer exists; our own process's are never touched.
/// Once per target and process: a writer that dies while we run is rare, and the scan is not free.
void RemoveStaleTemporaries(const std::filesystem::path& folder,
                            const std::filesystem::path& path) {
    static std::mutex s_mutex;
    static std::set<std::string> s_cleaned;
    {
        std::lock_guard lock(s_mutex);
        // insert reports false for a target already handled. The lock covers just the set, so the
        // scan below does not hold up other writers.
        if (!s_cleaned.insert(path.string()).second) return;
    }
    const std::string prefix = "." + path.filename().string() + ".tmp.";
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        // For "save.json" a leftover looks like ".save.json.tmp.4711.3": rest is "4711.3", process
        // id 4711 and counter 3. A further dot, as in "4711.3.bak", fails the digit test.
        const std::size_t dot = rest.find('.');
        if (dot == std::string_view::npos || !AllDigits(rest.substr(0, dot)) ||
            !AllDigits(rest.substr(dot + 1)))
            continue;
        pid_t pid = 0;
        const auto digits = rest.substr(0, dot);
        // from_chars rejects digits too large for pid_t. Zero must go too, since kill(0, ...)
        // addresses the whole process group, and our own id may belong to a write in progress on
        // another thread.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), pid).ec != std::errc() ||
            pid <= 0 || pid == ::getpid())
            continue;
        // Signal 0 delivers nothing and just tests for the process; EPERM, for instance, means it
        // exists under another user.
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or cannot tell
        struct stat info {};
        // lstat looks at the entry itself, so a symbolic link is left alone.
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlink(it->path().c_str()) == 0)
            Log::Info("removed " + it->path().string() + ", left by an interrupted write");
    }
}
}  // namespace

std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const std::filesystem::path& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.Valid()) {
        // A missing file stays out of the log, and the caller gets none as for other failures.
        if (errno != ENOENT) LogFailure("cannot open", path, errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        LogFailure("cannot read", path, errno);
        return std::nullopt;
    }
    // Opening a folder for reading succeeds, so the type has to be tested; fstat asks the open
    // descriptor, so the answer is about the very file being read.
    if (!S_ISREG(info.st_mode)) {
        Log::Error("cannot read " + path.string() + ": not a regular file");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    // Read to the end rather than trusting the size: the file may grow or shrink meanwhile.
    std::uint8_t chunk[65536];
    for (;;) {
        ssize_t count = ::read(file.Get(), chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) continue;
            LogFailure("cannot read", path, errno);
            return std::nullopt;
        }
        if (count == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    return bytes;
}

std::optional<std::string> Files::ReadAllText(const std::filesystem::path& path) {
    auto bytes = ReadAllBytes(path);
    if (!bytes) return std::nullopt;
    size_t start = 0;
    // Drops a UTF-8 byte order mark; a file holding nothing else gives an empty string.
    if (bytes->size() >= 3 && (*bytes)[0] == 0xEF && (*bytes)[1] == 0xBB && (*bytes)[2] == 0xBF) {
        start = 3;
    }
    return std::string(reinterpret_cast<const char*>(bytes->data()) + start, bytes->size() - start);
}

bool Files::WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                          FileMode mode) {
    if (path.empty() || !path.has_filename()) {
        Log::Error("cannot write '" + path.string() + "': not a file name");
        return false;
    }
    const std::filesystem::path folder = FolderOf(path);

    // The mode of a new file, narrowed by the umask. An existing target's mode is kept instead,
    // unless OwnerOnly asks for 0600.
    mode_t permissions = 0666;
    bool keepExisting = false;
    if (mode == FileMode::OwnerOnly) {
        permissions = 0600;
    } else if (struct stat existing{}; ::stat(path.c_str(), &existing) == 0) {
        permissions = existing.st_mode & 07777;
        keepExisting = true;
    }

    RemoveStaleTemporaries(folder, path);

    // A hidden, unique temporary in the same folder, so the rename stays on one file system.
    std::filesystem::path temp;
    int fd = -1;
    // O_EXCL refuses a name that already exists; that case tries the next counter value, up to 16
    // names in total, while other errors end the loop at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = folder / ("." + path.filename().string() + ".tmp." + std::to_string(::getpid()) +
                         "." + std::to_string(s_tempCounter.fetch_add(1)));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        LogFailure("cannot create a temporary file for", path, errno);
        return false;
    }
    FileDescriptor file(fd);
    auto fail = [&](const char* what, int error) {
        file.Close();
        ::unlink(temp.c_str());
        LogFailure(what, path, error);
        return false;
    };
    // The umask applied at creation must not narrow a mode that is asked for or kept.
    if ((keepExisting || mode == FileMode::OwnerOnly) && ::fchmod(file.Get(), permissions) != 0) {
        return fail("cannot set permissions of", errno);
    }
    if (!WriteFully(file.Get(), bytes.data(), bytes.size())) return fail("cannot write", errno);
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an empty or partial file.
    if (::fsync(file.Get()) != 0) return fail("cannot flush", errno);
    if (file.Close() != 0) return fail("cannot close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        LogFailure("cannot replace", path, error);
        return false;
    }
    // The rename is durable only once the folder entry itself reaches the disk.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Only a warning, and the result stays true, since the new content is already in place under
    // its name.
    if (!dir.Valid() || ::fsync(dir.Get()) != 0) {
        Log::Warning("written " + path.string() +
                     " but could not flush its folder: " + ErrnoText(errno));
    }
    return true;
}

bool Files::WriteAllText(const std::filesystem::path& path, std::string_view text, FileMode mode) {
    return WriteAllBytes(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), mode);
}

bool Files::Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool Files::Delete(const std::filesystem::path& path) {
    std::error_code error;
    // Removing a path that is not there is no error and counts as success; an empty folder is
    // removed too.
    std::filesystem::remove(path, error);
    if (error) {
        Log::Error("cannot delete " + path.string() + ": " + error.message());
        return false;
    }
    return true;
}

bool Files::CreateDirectories(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // A folder that already exists counts as success. If creation reported an error, the short
    // circuit keeps it for the message; otherwise is_directory has the last word.
    if (error || !std::filesystem::is_directory(path, error)) {
        Log::Error("cannot create folder " + path.string() + ": " +
                   (error ? error.message() : std::string("a file is in the way")));
        return false;
    }
    return true;
}

std::vector<std::filesystem::path> Files::ListFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        if (error != std::errc::no_such_file_or_directory) {
            Log::Error("cannot list " + folder.string() + ": " + error.message());
        }
        return files;
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) break;
        // A separate error code, so an entry whose type cannot be read is skipped without ending
        // the walk.
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(it->path());
    }
    // A failed increment ends the loop, so its error is logged here and the files found so far are
    // still returned, sorted because directory order is unspecified.
    if (error) Log::Error("cannot list " + folder.string() + ": " + error.message());
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::uint64_t> Files::FileSize(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::chrono::system_clock::time_point> Files::ModificationTime(
    const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    auto since =
        std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    // The cast is explicit because the system clock's tick may be coarser than a nanosecond, and
    // the excess is then cut off.
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(since));
}

}  // namespace Engine
