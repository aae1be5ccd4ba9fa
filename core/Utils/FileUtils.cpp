#include "core/Utils/FileUtils.h"

#include <filesystem>

#include "core/Utils/TextEncoding.h"
#include "engine/io/Files.h"

namespace TNCore::Utils {

namespace {

std::optional<std::string> ReadWhole(const std::string& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes = Engine::Files::ReadAllBytes(path);
    if (!bytes) return std::nullopt;
    return TextEncoding::DecodeBytes(*bytes);
}

}  // namespace

std::optional<std::string> FileUtils::ReadTextFile(const std::string& fileName) {
    if (std::optional<std::string> text = ReadWhole(fileName)) return text;
    return ReadWhole(fileName + ".txt");
}

bool FileUtils::WriteTextFile(const std::string& pathAndName, std::string_view text) {
    // The engine writes beside the file and renames it over, so a crash leaves old or new.
    return Engine::Files::WriteAllText(pathAndName, text);
}

}  // namespace TNCore::Utils
