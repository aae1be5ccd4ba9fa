#pragma once
// Protected credentials on a desktop: every value is kept in one file ("credentials.bin"),
// encrypted with AES-256-GCM under a random per-install key that lives in its own 0600 file
// ("credentials.key") in the data folder. Names and values are both inside the ciphertext; the
// file is authenticated, so a changed byte makes it unreadable rather than wrong. Values are
// never logged. A store that cannot be read (damaged, or its key lost) reads as empty, is
// reported once, and is replaced by the next Set. Any thread.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ICredentialStore.h"

namespace Platform {

class DesktopCredentialStore : public ICredentialStore {
public:
    static constexpr const char* STORE_FILE = "credentials.bin";
    static constexpr const char* KEY_FILE = "credentials.key";

    explicit DesktopCredentialStore(std::filesystem::path dataFolder);
    ~DesktopCredentialStore() override;

    bool Set(const std::string& name, const std::string& value) override;
    std::optional<std::string> Get(const std::string& name) override;
    bool Delete(const std::string& name) override;

    const std::filesystem::path& StoreFile() const { return m_storeFile; }
    const std::filesystem::path& KeyFile() const { return m_keyFile; }

private:
    using Key = std::array<std::uint8_t, 32>;

    void LoadLocked();
    bool ReadKeyLocked(Key& key);
    bool CreateKeyLocked(Key& key);
    bool SaveLocked();

    std::filesystem::path m_storeFile;
    std::filesystem::path m_keyFile;
    std::mutex m_mutex;
    bool m_loaded = false;
    std::map<std::string, std::string> m_values;
};

}  // namespace Platform
