#include "platform/desktop/DesktopLinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/io/Log.h"
#include "platform/LinkPolicy.h"

extern char** environ;

namespace Platform {

DesktopLinkOpener::DesktopLinkOpener(Launcher launcher) : m_launcher(std::move(launcher)) {
    if (!m_launcher) m_launcher = &DesktopLinkOpener::Spawn;
}

bool DesktopLinkOpener::OpenURL(const std::string& url) {
    if (url.empty()) return false;
    if (!LinkPolicy::IsAllowed(url)) {
        // Only the scheme is logged: a link may carry personal data in its query.
        Engine::Log::Warning("link refused: scheme '" + LinkPolicy::SchemeOf(url) +
                             "' is not http, https, mailto or market");
        return false;
    }
    return m_launcher({"xdg-open", url});
}

bool DesktopLinkOpener::Spawn(const std::vector<std::string>& args) {
    if (args.empty()) return false;
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Engine::Log::Error(std::string("cannot start ") + argv[0] + ": " + std::strerror(rc));
        return false;
    }
    // Reaped in the background so no zombie is left; the browser outlives xdg-open anyway.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace Platform
