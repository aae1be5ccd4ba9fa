#pragma once
// The durable key/value store. Every value belongs to a bucket that owns its value key; a value
// is addressed by value key plus sub-key (the full key is the two joined with no separator) and
// stored in its bucket's table. Buckets reach disk only when the store is saved: on pause, on
// quit and when a service asks for an explicit save.
//
// Reading rules: a key that no bucket owns gives the caller's default. A full key absent from its
// bucket falls back, for int, bool, float and text reads, to a preference stored under the bare
// value key by an older version. Kinds that do not match give the default.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/SaveData/BucketBase.h"
#include "core/SaveData/ListSaveHolder.h"
#include "core/SaveData/ValueKeyMap.h"
#include "core/Utils/JsonValue.h"

namespace Engine {
class Preferences;
}

namespace TNCore::SaveData {

class SaveDataManager {
public:
    /// Implemented by the game's scene object that adds the game's own buckets.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        /// Appends the game's buckets; they are added after the framework's, in list order.
        virtual void CreateProjectBuckets(std::vector<std::unique_ptr<BucketBase>>& buckets) = 0;
    };

    /// `applicationVersion` is written into every stored bucket. `preferences` defaults to the
    /// process-wide store; it must outlive the manager.
    explicit SaveDataManager(std::string applicationVersion,
                             Engine::Preferences* preferences = nullptr);
    virtual ~SaveDataManager();
    SaveDataManager(const SaveDataManager&) = delete;
    SaveDataManager& operator=(const SaveDataManager&) = delete;

    /// Builds the framework's buckets and then the delegate's (may be null), registers their
    /// value keys and loads every bucket. Once per process. A bucket whose entry cannot be read
    /// starts empty; start-up never stops for it.
    void Initialise(IDelegate* delegate);

    virtual bool WantsServerTransfer() const { return false; }

    // Typed reads: (value key, sub-key, default). The plain forms forward to the Internal ones.
    std::int32_t GetInt(std::string_view valueKey, std::string_view subKey,
                        std::int32_t defaultValue) const;
    bool GetBool(std::string_view valueKey, std::string_view subKey, bool defaultValue) const;
    float GetFloat(std::string_view valueKey, std::string_view subKey, float defaultValue) const;
    /// 64-bit values are kept as decimal text; stored text that is not a number reads as 0, a
    /// stored number (not text) or an absent key as the default.
    std::int64_t GetLong(std::string_view valueKey, std::string_view subKey,
                         std::int64_t defaultValue) const;
    std::string GetString(std::string_view valueKey, std::string_view subKey,
                          std::string_view defaultValue) const;
    std::int32_t GetIntInternal(std::string_view valueKey, std::string_view subKey,
                                std::int32_t defaultValue) const;
    bool GetBoolInternal(std::string_view valueKey, std::string_view subKey,
                         bool defaultValue) const;
    float GetFloatInternal(std::string_view valueKey, std::string_view subKey,
                           float defaultValue) const;
    std::int64_t GetLongInternal(std::string_view valueKey, std::string_view subKey,
                                 std::int64_t defaultValue) const;
    std::string GetStringInternal(std::string_view valueKey, std::string_view subKey,
                                  std::string_view defaultValue) const;

    // Typed writes: (value key, sub-key, value). Writing a key that no bucket owns does nothing
    // (logged). Bools are stored as 1 / 0, 64-bit integers as decimal text, non-finite floats
    // as 0.
    void SetInt(std::string_view valueKey, std::string_view subKey, std::int32_t value);
    void SetBool(std::string_view valueKey, std::string_view subKey, bool value);
    void SetFloat(std::string_view valueKey, std::string_view subKey, float value);
    void SetLong(std::string_view valueKey, std::string_view subKey, std::int64_t value);
    void SetString(std::string_view valueKey, std::string_view subKey, std::string_view value);
    void SetIntInternal(std::string_view valueKey, std::string_view subKey, std::int32_t value);
    void SetBoolInternal(std::string_view valueKey, std::string_view subKey, bool value);
    void SetFloatInternal(std::string_view valueKey, std::string_view subKey, float value);
    void SetLongInternal(std::string_view valueKey, std::string_view subKey, std::int64_t value);
    void SetStringInternal(std::string_view valueKey, std::string_view subKey,
                           std::string_view value);
    /// Stores any value (non-finite numbers inside it become 0).
    void SetValue(std::string_view valueKey, std::string_view subKey, Utils::JsonValue value);

    /// A saved list, or an empty one when absent or unreadable.
    template <typename T>
    std::vector<T> GetList(std::string_view valueKey, std::string_view subKey) const {
        std::string text = GetString(valueKey, subKey, "");
        if (text.empty()) return {};
        std::optional<ListSaveHolder<T>> holder = ListSaveHolder<T>::FromJson(text);
        return holder ? std::move(holder->savedList) : std::vector<T>{};
    }
    template <typename T>
    void SetList(std::string_view valueKey, std::string_view subKey, const std::vector<T>& list) {
        SetString(valueKey, subKey, ListSaveHolder<T>{list}.ToJson());
    }
    /// A saved dictionary; keys and values are paired by index (a repeated key keeps its last
    /// value, unpaired entries are dropped). Empty when absent or unreadable.
    template <typename K, typename V>
    std::map<K, V> GetDictionary(std::string_view valueKey, std::string_view subKey) const {
        std::map<K, V> out;
        std::string text = GetString(valueKey, subKey, "");
        if (text.empty()) return out;
        std::optional<TemplateDictionary<K, V>> holder = TemplateDictionary<K, V>::FromJson(text);
        if (!holder) return out;
        std::size_t n = std::min(holder->key.size(), holder->value.size());
        for (std::size_t i = 0; i < n; ++i) out.insert_or_assign(holder->key[i], holder->value[i]);
        return out;
    }
    template <typename K, typename V>
    void SetDictionary(std::string_view valueKey, std::string_view subKey,
                       const std::map<K, V>& dictionary) {
        TemplateDictionary<K, V> holder;
        for (const auto& [k, v] : dictionary) {
            holder.key.push_back(k);
            holder.value.push_back(v);
        }
        SetString(valueKey, subKey, holder.ToJson());
    }

    /// Removes the value from its bucket (preference entries are not touched).
    void DeleteKey(std::string_view valueKey, std::string_view subKey);
    void DeleteKeyInternal(std::string_view valueKey, std::string_view subKey);
    /// Removes the value without sub-key and the legacy preference under the bare value key.
    void DeleteKeyInternal(std::string_view valueKey);
    /// Empties every bucket and deletes its entry; the next save writes each back empty.
    void DeleteAll();

    /// Writes every bucket that has changes into the preferences store (no flush). While the
    /// buckets were loaded from a preferences file that could not be opened, nothing is written
    /// (the file may hold a whole player's progress); once it opens, every bucket is read from it
    /// and the values this run wrote fill only what it lacks, then the usual save follows.
    void SaveToDisk();
    /// SaveToDisk, then flushes the preferences store to disk (one transaction).
    void Save();
    /// Saves when pausing; nothing is written on resume.
    void DoOnApplicationPause(bool pausing);
    void DoOnApplicationQuit();

    /// The bucket that owns the value key, or nullptr.
    BucketBase* GetBucketForKey(std::string_view valueKey) const;
    /// Adds a bucket. A second bucket with an existing storage key is dropped unless replacing
    /// is allowed. True when the bucket was added.
    bool AddBucket(std::unique_ptr<BucketBase> bucket, bool allowReplace);
    void CreateBucketDictionary();
    void LoadFromDisk();
    void RemoveAnyOldKeys();
    /// The first non-empty answer of the buckets' CutLegacyKey, else the full key unchanged.
    std::string CutLegacyKey(std::string_view fullKey);
    void MoveStuffFromDefaultBucket() {}

    /// The buckets in creation order (loads, saves and deletes walk this order).
    const std::vector<std::unique_ptr<BucketBase>>& GetBuckets() const { return m_buckets; }
    const std::string& GetApplicationVersion() const { return m_applicationVersion; }
    Engine::Preferences& GetPreferences() const { return *m_preferences; }

protected:
    /// Creates the framework's buckets, then the delegate's.
    virtual void CreateBuckets();
    virtual void TransferAnyDataBetweenBuckets();

private:
    /// The owning bucket, or nullptr after logging that nothing owns the key.
    BucketBase* BucketForWrite(std::string_view valueKey, const char* operation) const;
    /// The stored value of the full key, or nullptr (no bucket, or absent).
    const Utils::JsonValue* Find(std::string_view valueKey, std::string_view subKey,
                                 bool& bucketExists) const;

    IDelegate* m_delegate = nullptr;
    ValueKeyMap m_keyBucketDict;
    std::unordered_map<std::string, BucketBase*> m_storageKeyBucketDict;
    std::vector<std::unique_ptr<BucketBase>> m_buckets;
    std::string m_applicationVersion;
    Engine::Preferences* m_preferences;
    /// The buckets were loaded while the preferences file could not be opened: their defaults
    /// are no evidence of what the file holds.
    bool m_loadedBlind = false;
};

}  // namespace TNCore::SaveData
