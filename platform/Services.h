#pragma once
// The registry of platform bridges. The game installs the desktop implementations at start-up
// (InstallDesktopServices); tests install recording fakes and call Reset() in their fixture.
// Callers look a bridge up each time they need it and must cope with none (nothing installed):
// then they answer their default, as every access object of the framework does.
//
//   if (auto opener = Platform::Services::Get<Platform::ILinkOpener>()) opener->OpenURL(url);

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Platform {

class Services {
public:
    /// The installed bridge of interface T, or none. Any thread; the returned pointer keeps the
    /// bridge alive for the caller even if it is replaced meanwhile.
    template <class T>
    static std::shared_ptr<T> Get() {
        std::lock_guard lock(Mutex());
        auto& map = Map();
        auto it = map.find(typeid(T));
        return it == map.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }
    /// Installs (or, with none, removes) the bridge of interface T.
    template <class T>
    static void Install(std::shared_ptr<T> bridge) {
        std::lock_guard lock(Mutex());
        if (bridge) {
            Map()[typeid(T)] = std::move(bridge);
        } else {
            Map().erase(typeid(T));
        }
    }
    /// Removes every bridge.
    static void Reset();

private:
    static std::mutex& Mutex();
    static std::unordered_map<std::type_index, std::shared_ptr<void>>& Map();
};

}  // namespace Platform
