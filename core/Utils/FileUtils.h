#pragma once
// Whole-file text reading and writing.

#include <optional>
#include <string>
#include <string_view>

namespace TNCore::Utils {

class FileUtils {
public:
    FileUtils() = default;
    /// The whole text of the file of that exact name, else of the name with ".txt" appended,
    /// else nullopt (also on a read error). UTF-8 unless a byte-order mark says otherwise.
    static std::optional<std::string> ReadTextFile(const std::string& fileName);
    /// Creates or replaces the file with the text as UTF-8 without a byte-order mark. The new
    /// content is written beside the file and renamed over it, so a crash leaves either the old
    /// or the new file, never a torn one. False when the file could not be written.
    static bool WriteTextFile(const std::string& pathAndName, std::string_view text);
};

}  // namespace TNCore::Utils
