#pragma once
// Where the desktop stand-ins of the outside SDKs leave a trace of every call: one JSON object
// per line, appended to a file in the data folder, so a developer (or a test) can see exactly
// what the game asked of them. Any thread; each line is written whole.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace Platform {

class SdkCallLog {
public:
    static constexpr const char* FILE_NAME = "sdk_calls.jsonl";
    /// Past this size the file moves to FILE_NAME.1 (replacing it) and a new one begins.
    static constexpr std::uintmax_t MAX_BYTES = 8u * 1024 * 1024;

    /// Appends to `file` (created when missing, its folder too).
    explicit SdkCallLog(std::filesystem::path file);

    /// Appends {"sdk": sdk, "call": call, ...fields} as one line. False when it could not be
    /// written (logged once per failure).
    bool Append(const std::string& sdk, const std::string& call,
                const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

    const std::filesystem::path& File() const { return m_file; }

private:
    std::filesystem::path m_file;
    std::mutex m_mutex;
};

}  // namespace Platform
