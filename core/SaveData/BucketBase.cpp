/*
 * Holds a bucket's values in m_data and moves them between memory, one preferences entry and a
 * server copy. Saving encodes the table as JSON, gzips it and wraps it; loading undoes this
 * through BuildDecompressedData, which the server merge also uses. Changes set m_needsSaveToDisk,
 * and SaveToDisk does nothing while it is false. Loading replaces the table, so values that must
 * survive a load have to be set aside first, as MergeUnderStored does.
 */
#include "core/SaveData/BucketBase.h"

#include "core/Utils/Compression.h"
#include "core/Utils/JsonSerializer.h"
#include "engine/io/Log.h"
#include "engine/io/Preferences.h"

namespace TNCore::SaveData {

using Utils::Compression;
using Utils::JsonSerializer;
using Utils::JsonTable;
using Utils::JsonValue;

void BucketBase::CompareKeysGreater(const JsonTable& serverData, std::string_view valueKey,
                                    std::string_view suffix) {
    std::string fullKey = std::string(valueKey) + std::string(suffix);
    const JsonValue* server = serverData.Find(fullKey);
    JsonValue* local = m_data.Find(fullKey);
    // A missing key or a value that is not an integer on either side leaves the local value alone.
    // With server 7 and local 5 the result is 7 and the bucket is dirty; with equal values nothing
    // changes.
    if (!server || !local || !server->GetInt() || !local->GetInt()) return;
    if (*server->GetInt() > *local->GetInt()) {
        *local = *server;
        m_needsSaveToDisk = true;
    }
}

void BucketBase::SetValue(std::string_view fullKey, JsonValue value) {
    m_data.Set(fullKey, std::move(value));
    m_needsSaveToDisk = true;
}

JsonValue BucketBase::GetValue(std::string_view fullKey, const JsonValue& defaultValue,
                               bool& hasKey) const {
    const JsonValue* value = m_data.Find(fullKey);
    hasKey = value != nullptr;
    return value ? *value : defaultValue;
}

bool BucketBase::DeleteKey(std::string_view fullKey) {
    if (!m_data.Erase(fullKey)) return false;
    m_needsSaveToDisk = true;
    return true;
}

void BucketBase::DeleteAll(Engine::Preferences& preferences) {
    m_data.Clear();
    preferences.DeleteKey(GetBucketKey());
    m_needsSaveToDisk = true;
}

std::optional<JsonTable> BucketBase::BuildCompressedData(
    std::string_view applicationVersion) const {
    std::optional<std::string> json = JsonSerializer::JsonEncode(JsonValue(m_data));
    if (!json) return std::nullopt;
    std::optional<std::string> packed = Compression::CompressStringGZip(*json);
    if (!packed) return std::nullopt;
    JsonTable wrapper;
    wrapper.Set(KEY_VERSION, JsonValue(applicationVersion));
    wrapper.Set(KEY_COMPRESSED, JsonValue(true));
    wrapper.Set(KEY_DATA, JsonValue(std::move(*packed)));
    return wrapper;
}

std::optional<JsonTable> BucketBase::BuildDecompressedData(const JsonTable& stored) {
    const JsonValue* compressed = stored.Find(KEY_COMPRESSED);
    if (!compressed) return stored;  // the older plain form
    // The kind checks here and on "data" come before the pointers from GetBool and GetString are
    // dereferenced.
    if (!compressed->IsBool()) return std::nullopt;
    if (!*compressed->GetBool()) return stored;
    const JsonValue* data = stored.Find(KEY_DATA);
    if (!data || !data->IsString()) return std::nullopt;
    std::optional<std::string> json = Compression::DecompressStringGZip(*data->GetString());
    if (!json) return std::nullopt;
    JsonValue table = JsonSerializer::JsonDecode(*json);
    if (!table.IsTable()) return std::nullopt;
    return std::move(*table.GetTable());
}

void BucketBase::SaveToDisk(Engine::Preferences& preferences, std::string_view applicationVersion) {
    if (!m_needsSaveToDisk) return;
    std::optional<std::string> text;
    if (std::optional<JsonTable> wrapper = BuildCompressedData(applicationVersion)) {
        text = JsonSerializer::JsonEncode(JsonValue(std::move(*wrapper)));
    }
    if (!text) {
        // Compression failed: the older plain form still loads.
        text = JsonSerializer::JsonEncode(JsonValue(m_data));
    }
    if (!text) {
        Engine::Log::Error("save bucket '" + GetBucketKey() +
                           "' could not be written as JSON: it stays unsaved");
        return;
    }
    preferences.SetString(GetBucketKey(), *text);
    // Cleared only once the text has been handed to the preferences. The early return above leaves
    // the flag set, so the next save tries again.
    m_needsSaveToDisk = false;
}

BucketBase::LoadState BucketBase::LoadFromDisk(Engine::Preferences& preferences) {
    const std::string key = GetBucketKey();
    std::string text = preferences.GetString(key, "");
    // Cleared before decoding, so the empty and unreadable outcomes both leave an empty table, not
    // the previous values.
    m_data.Clear();
    if (text.empty()) {
        // GetString answers its default for an entry of another kind, which is no bucket either.
        constexpr const char* PROBE = "\x01";
        // An empty first answer is ambiguous, so the entry is read again with a different default.
        // A stored empty text answers "" again and counts as Empty; if the probe itself comes back
        // although the key exists, the entry is not text and counts as Unreadable.
        bool otherKind = preferences.HasKey(key) && preferences.GetString(key, PROBE) == PROBE;
        m_loadState = otherKind ? LoadState::Unreadable : LoadState::Empty;
    } else {
        JsonValue stored = JsonSerializer::JsonDecode(text);
        std::optional<JsonTable> table;
        if (stored.IsTable()) table = BuildDecompressedData(*stored.GetTable());
        if (table) {
            m_data = std::move(*table);
            m_loadState = LoadState::Loaded;
        } else {
            m_loadState = LoadState::Unreadable;
        }
    }
    if (m_loadState == LoadState::Unreadable) {
        Engine::Log::Warning("save bucket '" + key +
                             "' could not be read (not JSON, or a damaged wrapper, Base64 or gzip "
                             "stream): it starts with its defaults and the stored entry is kept "
                             "until the bucket changes");
    }
    // Runs for all three outcomes, after m_loadState is set, so an override may find an empty
    // table.
    ProcessDataFromDisk();
    return m_loadState;
}

void BucketBase::MergeUnderStored(Engine::Preferences& preferences) {
    // The values are moved out and the flag is copied first because LoadFromDisk clears m_data.
    // With stored {a:1} and session {a:0, b:2} the result is {a:1, b:2}, dirty if the session had
    // changes. If b were absent, nothing would be kept and the stored entry would not be
    // rewritten.
    Utils::JsonTable session = std::move(m_data);
    const bool changed = m_needsSaveToDisk;
    LoadFromDisk(preferences);
    bool kept = false;
    for (Utils::JsonMember& member : session) {
        if (m_data.Contains(member.key)) continue;
        m_data.Set(member.key, std::move(member.value));
        kept = true;
    }
    m_needsSaveToDisk = changed && kept;
}

void BucketBase::HandleServerData(const JsonTable& serverStored) {
    std::optional<JsonTable> server = BuildDecompressedData(serverStored);
    if (!server) return;
    for (const Utils::JsonMember& member : *server) {
        // Local values win here, even when the server's differ.
        if (m_data.Contains(member.key) || m_keysToIgnoreOnServerLoad.count(member.key)) continue;
        m_data.Set(member.key, member.value);
        m_needsSaveToDisk = true;
    }
    // The hook gets the whole decoded server table after the merge, including ignored and already
    // present keys, so an override can still compare those, for instance with CompareKeysGreater.
    HandleBucketServerData(*server);
}

}  // namespace TNCore::SaveData
