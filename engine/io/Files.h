#pragma once
// Whole-file helpers. Failures are values (none or false) and are logged with the path (a missing
// file is an expected answer and is not logged), never thrown. Writes are atomic: a reader sees the
// old file or the new one, never a torn mix, also when the process is killed or the machine loses
// power mid-write. Safe on any thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Files {
public:
    /// Permissions of a file that a write creates.
    enum class FileMode {
        Default,    ///< 0666 less the umask for a new file; a replaced file keeps its own mode
        OwnerOnly,  ///< 0600, for secrets
    };

    /// The whole file, or none when it is missing or cannot be read.
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path);
    /// The whole file as text (bytes as stored, a leading UTF-8 byte-order mark removed), or none.
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path);

    /// Creates or replaces the file: writes a temporary file in the same folder, flushes it to the
    /// disk, renames it over the target and flushes the folder. The folder must exist. False on any
    /// failure, in which case the previous file (if any) is untouched and no temporary is left.
    /// The first write of a path in a process also removes the temporaries of that path that a
    /// writer killed before its rename left behind (only those of processes no longer running).
    static bool WriteAllBytes(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes,
                              FileMode mode = FileMode::Default);
    /// The text's bytes as they are (no byte-order mark added); otherwise as WriteAllBytes.
    static bool WriteAllText(const std::filesystem::path& path, std::string_view text,
                             FileMode mode = FileMode::Default);

    /// True when something (file or folder) exists at the path.
    static bool Exists(const std::filesystem::path& path);
    /// Removes a file or an empty folder. True when nothing is at the path afterwards (a missing
    /// path counts as deleted); false when it could not be removed.
    static bool Delete(const std::filesystem::path& path);
    /// Creates the folder and its missing parents. True when the folder exists afterwards.
    static bool CreateDirectories(const std::filesystem::path& path);
    /// The regular files directly inside the folder, sorted by name; empty when the folder is
    /// missing or unreadable.
    static std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder);
    /// Size in bytes of a regular file, or none.
    static std::optional<std::uint64_t> FileSize(const std::filesystem::path& path);
    /// Last modification time (wall clock, so it compares with epoch time stamps), or none.
    static std::optional<std::chrono::system_clock::time_point> ModificationTime(
        const std::filesystem::path& path);
};

}  // namespace Engine
