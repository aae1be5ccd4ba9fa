#include "platform/SdkCallLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/io/Files.h"
#include "engine/io/Log.h"

namespace Platform {

SdkCallLog::SdkCallLog(std::filesystem::path file) : m_file(std::move(file)) {}

bool SdkCallLog::Append(const std::string& sdk, const std::string& call,
                        const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["sdk"] = sdk;
    line["call"] = call;
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items()) line[key] = value;
    }
    // Invalid UTF-8 from a caller is replaced rather than thrown about.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    std::lock_guard lock(m_mutex);
    Engine::Files::CreateDirectories(m_file.parent_path());
    // A long-lived install must not fill the disk: past the limit the log starts again, with
    // one previous generation kept beside it.
    if (auto size = Engine::Files::FileSize(m_file); size && *size > MAX_BYTES) {
        std::error_code ignored;
        std::filesystem::rename(m_file, m_file.string() + ".1", ignored);
    }
    // O_APPEND with one write per line: lines of concurrent writers never interleave.
    const int fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Engine::Log::Error("sdk call log: cannot open " + m_file.string() + ": " +
                           std::strerror(errno));
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (written != text.size()) {
        Engine::Log::Error("sdk call log: cannot write " + m_file.string());
        return false;
    }
    return true;
}

}  // namespace Platform
