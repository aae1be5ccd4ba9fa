#pragma once
// Base of every save bucket: a named table of saved values stored as one preferences entry.
//
// Stored form (the entry named by GetBucketKey): the JSON text of
//   {"version":<application version>, "compressed":true, "data":<Base64 of gzip of the table's
//   JSON>}
// or, in the older plain form that is still read (and written when compression fails), the JSON
// text of the table itself. A bucket is clean after a load and after each write to disk, dirty
// from its first change after that; only dirty buckets are written.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/SaveData/ValueKeyMap.h"
#include "core/Utils/JsonValue.h"

namespace Engine {
class Preferences;
}

namespace TNCore::SaveData {

class BucketBase {
public:
    static constexpr const char* KEY_VERSION = "version";
    static constexpr const char* KEY_DATA = "data";
    static constexpr const char* KEY_COMPRESSED = "compressed";

    /// What the last LoadFromDisk found.
    enum class LoadState {
        NotLoaded,   ///< no load yet
        Empty,       ///< no stored entry (or an empty one): the bucket starts with its defaults
        Loaded,      ///< the stored table was read
        Unreadable,  ///< the entry was not a bucket (bad JSON, wrapper, Base64 or gzip): the
                     ///< bucket starts with its defaults and the entry is kept until it changes
    };

    BucketBase() = default;
    virtual ~BucketBase() = default;
    BucketBase(const BucketBase&) = delete;
    BucketBase& operator=(const BucketBase&) = delete;

    // Hooks, in slot order. Buckets of this system override only AddKeys and GetBucketKey.
    /// Registers the bucket's value keys, in order, in the store's map. The base adds none.
    virtual void AddKeys(ValueKeyMap& keys) {}
    virtual void RemoveAnyOldKeys() {}
    virtual void TransferAnyKeysToAnotherBucket() {}
    /// The storage key: the name of this bucket's preferences entry (case-sensitive).
    virtual std::string GetBucketKey() const = 0;
    /// Called after every load.
    virtual void ProcessDataFromDisk() {}
    virtual void HandleLegacyServerData(const Utils::JsonTable& serverData) {}
    virtual void HandleBucketServerData(const Utils::JsonTable& serverData) {}
    /// A shorter form of a legacy full key, or nullopt.
    virtual std::optional<std::string> CutLegacyKey(std::string_view fullKey) {
        return std::nullopt;
    }
    /// Raises the local 32-bit integer under valueKey + suffix to the server's value when both
    /// exist and the server's is greater.
    virtual void CompareKeysGreater(const Utils::JsonTable& serverData, std::string_view valueKey,
                                    std::string_view suffix);

    /// The bucket's table: full key to value, in insertion order.
    const Utils::JsonTable& GetData() const { return m_data; }
    /// Stores the value under the full key (replacing an earlier one) and marks the bucket dirty.
    void SetValue(std::string_view fullKey, Utils::JsonValue value);
    /// The value under the full key, or nullptr.
    const Utils::JsonValue* GetValue(std::string_view fullKey) const {
        return m_data.Find(fullKey);
    }
    /// The value under the full key, or `defaultValue` with `hasKey` false.
    Utils::JsonValue GetValue(std::string_view fullKey, const Utils::JsonValue& defaultValue,
                              bool& hasKey) const;
    /// Removes the full key; marks the bucket dirty only when the key was present.
    bool DeleteKey(std::string_view fullKey);
    /// Empties the table, deletes the stored entry and marks the bucket dirty, so the next save
    /// writes it back as an empty bucket.
    void DeleteAll(Engine::Preferences& preferences);

    /// Writes the bucket to its preferences entry when it is dirty (never flushes the store).
    void SaveToDisk(Engine::Preferences& preferences, std::string_view applicationVersion);
    /// Replaces the table with the stored one. An entry that cannot be read leaves the table
    /// empty, logs a warning and is left untouched until the bucket is written again.
    LoadState LoadFromDisk(Engine::Preferences& preferences);
    /// For a bucket loaded while the store could not be read: loads the stored table and keeps
    /// the values of this run only under keys it lacks (this run began from defaults, so its
    /// values are no better than what was stored). Dirty only when such a value was kept.
    void MergeUnderStored(Engine::Preferences& preferences);
    LoadState GetLoadState() const { return m_loadState; }

    /// The stored wrapper of the current table; nullopt when the table cannot be compressed.
    std::optional<Utils::JsonTable> BuildCompressedData(std::string_view applicationVersion) const;
    std::optional<Utils::JsonTable> GetCompressedData(std::string_view applicationVersion) const {
        return BuildCompressedData(applicationVersion);
    }
    /// The table held by a stored wrapper, or the stored table itself in the older plain form;
    /// nullopt when the wrapper is malformed ("compressed" not a boolean, "data" not Base64 gzip
    /// of a JSON table).
    static std::optional<Utils::JsonTable> BuildDecompressedData(const Utils::JsonTable& stored);

    /// Merges a server copy (in stored form): entries the local table lacks, except those in
    /// the ignore set, are copied in.
    void HandleServerData(const Utils::JsonTable& serverStored);

    bool NeedsSaveToDisk() const { return m_needsSaveToDisk; }
    void SetRecievedServerDataFlag(bool value) { m_recievedRecentServerData = value; }
    bool GetRecievedServerDataFlag() const { return m_recievedRecentServerData; }

protected:
    Utils::JsonTable m_data;
    std::unordered_set<std::string> m_keysToIgnoreOnServerLoad;
    bool m_needsSaveToDisk = false;
    bool m_recievedRecentServerData = false;

private:
    LoadState m_loadState = LoadState::NotLoaded;
};

}  // namespace TNCore::SaveData
