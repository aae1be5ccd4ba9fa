/*
 * Keeps credentials in a map in memory and mirrors that map to one encrypted file. The first Set,
 * Get or Delete loads and decrypts the file; each change then rewrites the whole of it, so there
 * are no partial updates. Set and Delete undo their change in memory when the write fails. The
 * public methods take the mutex, and the methods ending in Locked rely on it being held. Key
 * copies and serialized plaintext are wiped after use, on the failure paths too.
 */
#include "platform/desktop/DesktopCredentialStore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "engine/io/Files.h"
#include "engine/io/Log.h"

namespace Platform {

namespace {

// The sealed file is these 4 bytes, a 12-byte nonce, the ciphertext and a 16-byte tag, so an empty
// map still gives 32 bytes. Changing any of the sizes makes existing files unreadable.
constexpr char MAGIC[4] = {'V', 'C', 'S', '1'};
constexpr std::size_t NONCE_SIZE = 12;
constexpr std::size_t TAG_SIZE = 16;

// Plaintext wipes itself: secrets do not linger in freed memory.
struct SecretBytes {
    std::vector<std::uint8_t> bytes;
    ~SecretBytes() {
        if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    }
};

// Lowest byte first whatever the host's byte order: 258 is written as 2, 1, 0, 0. GetU32 must
// mirror this.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
bool GetU32(const std::vector<std::uint8_t>& in, std::size_t& at, std::uint32_t& v) {
    // Callers keep `at` within the buffer, so the subtraction cannot wrap; comparing the bytes
    // left also avoids overflow in `at + 4`.
    if (in.size() - at < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
    at += 4;
    return true;
}

// Frees the OpenSSL context on each early return; creation can fail, so users check `ctx` first.
struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

bool Encrypt(const std::array<std::uint8_t, 32>& key, const std::vector<std::uint8_t>& plain,
             std::vector<std::uint8_t>& out) {
    std::uint8_t nonce[NONCE_SIZE];
    // A fresh nonce for each save: GCM loses its protection when one key encrypts two messages
    // under the same nonce.
    if (RAND_bytes(nonce, sizeof(nonce)) != 1) return false;
    CipherContext c;
    if (!c.ctx) return false;
    out.assign(MAGIC, MAGIC + 4);
    out.insert(out.end(), nonce, nonce + NONCE_SIZE);
    const std::size_t start = out.size();
    // GCM output is as long as its input, so the buffer has its final size here, with the tag's
    // room at the end.
    out.resize(start + plain.size() + TAG_SIZE);
    int len = 0, total = 0;
    // The cipher is chosen first without a key, because the nonce length has to be set before the
    // key and nonce are given.
    if (EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, NONCE_SIZE, nullptr) != 1 ||
        EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key.data(), nonce) != 1 ||
        // The header is authenticated too, so a changed version byte is caught.
        EVP_EncryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(MAGIC), 4) !=
            1) {
        return false;
    }
    // An empty map has no bytes to encrypt; the tag then covers the header alone.
    if (!plain.empty() && EVP_EncryptUpdate(c.ctx, out.data() + start, &len, plain.data(),
                                            static_cast<int>(plain.size())) != 1) {
        return false;
    }
    total = plain.empty() ? 0 : len;
    if (EVP_EncryptFinal_ex(c.ctx, out.data() + start + total, &len) != 1) return false;
    total += len;
    return EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, TAG_SIZE, out.data() + start + total) ==
           1;
}

bool Decrypt(const std::array<std::uint8_t, 32>& key, const std::vector<std::uint8_t>& in,
             std::vector<std::uint8_t>& plain) {
    // The size check comes first: it keeps memcmp inside the buffer and stops the cipherSize
    // subtraction from wrapping. A 45-byte file leaves 45 - 32 = 13 bytes of ciphertext.
    if (in.size() < 4 + NONCE_SIZE + TAG_SIZE || std::memcmp(in.data(), MAGIC, 4) != 0)
        return false;
    const std::uint8_t* nonce = in.data() + 4;
    const std::uint8_t* cipher = nonce + NONCE_SIZE;
    const std::size_t cipherSize = in.size() - 4 - NONCE_SIZE - TAG_SIZE;
    std::vector<std::uint8_t> tag(in.end() - TAG_SIZE, in.end());
    CipherContext c;
    if (!c.ctx) return false;
    plain.assign(cipherSize + 16, 0);
    int len = 0, total = 0;
    if (EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, NONCE_SIZE, nullptr) != 1 ||
        EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key.data(), nonce) != 1 ||
        EVP_DecryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(MAGIC), 4) !=
            1) {
        return false;
    }
    if (cipherSize > 0) {
        if (EVP_DecryptUpdate(c.ctx, plain.data(), &len, cipher, static_cast<int>(cipherSize)) !=
            1) {
            return false;
        }
        total = len;
    }
    // The expected tag must be set before the final call, which does the comparison. Until that
    // succeeds, `plain` holds unverified bytes and must not be used.
    if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, TAG_SIZE, tag.data()) != 1) return false;
    if (EVP_DecryptFinal_ex(c.ctx, plain.data() + total, &len) != 1) return false;  // tag mismatch
    total += len;
    plain.resize(static_cast<std::size_t>(total));
    return true;
}

}  // namespace

DesktopCredentialStore::DesktopCredentialStore(std::filesystem::path dataFolder)
    : m_storeFile(dataFolder / STORE_FILE), m_keyFile(dataFolder / KEY_FILE) {}

DesktopCredentialStore::~DesktopCredentialStore() {
    // The map's values live as long as the store, so they are overwritten here before the strings
    // release their memory.
    for (auto& [name, value] : m_values) {
        if (!value.empty()) OPENSSL_cleanse(value.data(), value.size());
    }
}

// A missing key file returns false without a message, as on a first run; one of the wrong length
// is logged. The caller decides whether that means an empty store or a new key.
bool DesktopCredentialStore::ReadKeyLocked(Key& key) {
    auto bytes = Engine::Files::ReadAllBytes(m_keyFile);
    if (!bytes) return false;
    // Takes over the buffer so that the key bytes read from disk are wiped on every return below.
    SecretBytes holder{std::move(*bytes)};
    if (holder.bytes.size() != key.size()) {
        Engine::Log::Error("credential store: key file " + m_keyFile.string() +
                           " is damaged; stored credentials cannot be read");
        return false;
    }
    struct stat info {};
    if (::stat(m_keyFile.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
        // Someone widened the key's permissions: narrow them again before using it.
        Engine::Log::Warning("credential store: " + m_keyFile.string() +
                             " was readable by others; restricted to the owner");
        ::chmod(m_keyFile.c_str(), 0600);
    }
    std::memcpy(key.data(), holder.bytes.data(), key.size());
    return true;
}

// Fills `key` and stores it on disk before SaveLocked encrypts with it, so no store file is
// written under a key that was never saved.
bool DesktopCredentialStore::CreateKeyLocked(Key& key) {
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        Engine::Log::Error("credential store: no random source for the key");
        return false;
    }
    Engine::Files::CreateDirectories(m_keyFile.parent_path());
    if (!Engine::Files::WriteAllBytes(m_keyFile, key, Engine::Files::FileMode::OwnerOnly)) {
        Engine::Log::Error("credential store: cannot write the key file " + m_keyFile.string());
        OPENSSL_cleanse(key.data(), key.size());
        return false;
    }
    return true;
}

void DesktopCredentialStore::LoadLocked() {
    if (m_loaded) return;
    // Set before the read, so a failed load is not tried again and its error is logged once per
    // object.
    m_loaded = true;
    auto file = Engine::Files::ReadAllBytes(m_storeFile);
    if (!file) return;  // nothing stored yet
    Key key{};
    if (!ReadKeyLocked(key)) {
        Engine::Log::Error("credential store: " + m_storeFile.string() +
                           " has no usable key; it reads as empty and the next change replaces it");
        return;
    }
    SecretBytes plain;
    const bool ok = Decrypt(key, *file, plain.bytes);
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok) {
        Engine::Log::Error("credential store: " + m_storeFile.string() +
                           " cannot be decrypted (damaged or another key); it reads as empty");
        return;
    }
    std::size_t at = 0;
    // Parsed into a local map, which replaces m_values only when the walk ends exactly at the last
    // byte.
    std::map<std::string, std::string> values;
    while (at < plain.bytes.size()) {
        std::uint32_t nameSize = 0, valueSize = 0;
        // Each record is name length, name, value length, value: "ab" with "xyz" takes 4 + 2 + 4 +
        // 3 = 13 bytes. Each length is checked against the bytes left before it is used.
        if (!GetU32(plain.bytes, at, nameSize) || plain.bytes.size() - at < nameSize) break;
        std::string name(plain.bytes.begin() + at, plain.bytes.begin() + at + nameSize);
        at += nameSize;
        if (!GetU32(plain.bytes, at, valueSize) || plain.bytes.size() - at < valueSize) break;
        values[name] = std::string(plain.bytes.begin() + at, plain.bytes.begin() + at + valueSize);
        at += valueSize;
    }
    if (at != plain.bytes.size()) {
        Engine::Log::Error("credential store: " + m_storeFile.string() +
                           " is malformed; it reads as empty");
        return;
    }
    m_values = std::move(values);
}

bool DesktopCredentialStore::SaveLocked() {
    Key key{};
    // A missing or wrong-sized key is replaced by a new one. That works because the whole map is
    // encrypted again below, so nothing in the new file depends on the old key.
    if (!ReadKeyLocked(key) && !CreateKeyLocked(key)) return false;
    SecretBytes plain;
    for (const auto& [name, value] : m_values) {
        PutU32(plain.bytes, static_cast<std::uint32_t>(name.size()));
        plain.bytes.insert(plain.bytes.end(), name.begin(), name.end());
        PutU32(plain.bytes, static_cast<std::uint32_t>(value.size()));
        plain.bytes.insert(plain.bytes.end(), value.begin(), value.end());
    }
    std::vector<std::uint8_t> sealed;
    const bool ok = Encrypt(key, plain.bytes, sealed);
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok) {
        Engine::Log::Error("credential store: encryption failed");
        return false;
    }
    if (!Engine::Files::WriteAllBytes(m_storeFile, sealed, Engine::Files::FileMode::OwnerOnly)) {
        Engine::Log::Error("credential store: cannot write " + m_storeFile.string());
        return false;
    }
    return true;
}

bool DesktopCredentialStore::Set(const std::string& name, const std::string& value) {
    // Both limits are inclusive, 65535 bytes for a name and 16 MiB for a value, and fit the 32-bit
    // length fields. An empty value is accepted.
    if (name.empty() || name.size() > 0xFFFF || value.size() > 16u * 1024 * 1024) {
        Engine::Log::Error(
            "credential store: refused a credential with an empty or oversized name or value");
        return false;
    }
    std::lock_guard lock(m_mutex);
    LoadLocked();
    auto previous = m_values.find(name);
    // Tells "had no value" from "had an empty value", so a failed save can restore exactly what
    // was there.
    std::optional<std::string> old;
    if (previous != m_values.end()) old = previous->second;
    m_values[name] = value;
    if (SaveLocked()) return true;
    // Memory keeps what the disk has.
    if (old) {
        m_values[name] = *old;
    } else {
        m_values.erase(name);
    }
    return false;
}

std::optional<std::string> DesktopCredentialStore::Get(const std::string& name) {
    std::lock_guard lock(m_mutex);
    LoadLocked();
    auto it = m_values.find(name);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

// Deleting an unknown name succeeds without touching the disk; false means that the save failed
// and the credential is still there.
bool DesktopCredentialStore::Delete(const std::string& name) {
    std::lock_guard lock(m_mutex);
    LoadLocked();
    auto it = m_values.find(name);
    if (it == m_values.end()) return true;
    std::string old = std::move(it->second);
    m_values.erase(it);
    if (SaveLocked()) return true;
    m_values[name] = std::move(old);
    return false;
}

}  // namespace Platform
