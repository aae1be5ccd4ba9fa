#pragma once
// Opens allowed links with xdg-open, started with an argument vector (posix_spawnp), never
// through a shell, so no character of a link can run a command. The child is reaped in the
// background; the game does not wait for the browser.

#include <functional>
#include <string>
#include <vector>

#include "platform/ILinkOpener.h"

namespace Platform {

class DesktopLinkOpener : public ILinkOpener {
public:
    /// Starts a program with the argument vector (argv[0] is looked up on PATH); true when it
    /// started. Replaceable so tests can see the vector without starting anything.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    explicit DesktopLinkOpener(Launcher launcher = {});
    bool OpenURL(const std::string& url) override;

    /// The default launcher: posix_spawnp and a background waitpid.
    static bool Spawn(const std::vector<std::string>& argv);

private:
    Launcher m_launcher;
};

}  // namespace Platform
