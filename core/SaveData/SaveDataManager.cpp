/*
 * Resolves a value key to the bucket that owns it and passes reads, writes and deletes to that
 * bucket under the joined full key. Start-up builds the buckets, then the value-key map, then
 * loads; transfers and old-key removal need all three done. Typed getters go through Find and
 * typed setters through SetValue, so the main-thread check and owner lookup sit in one place for
 * each direction. Changes stay in the buckets until SaveToDisk hands them to the preferences
 * store, and Save also flushes that store. A load made while the disk was unavailable is
 * remembered in m_loadedBlind and changes how the next save proceeds.
 */
#include "core/SaveData/SaveDataManager.h"

#include <charconv>
#include <cmath>

#include "core/SaveData/BucketAds.h"
#include "core/SaveData/BucketAnalyticsProviderLocalStorage.h"
#include "core/SaveData/BucketAudio.h"
#include "core/SaveData/BucketClientAB.h"
#include "core/SaveData/BucketCrossPromotion.h"
#include "core/SaveData/BucketDevice.h"
#include "core/SaveData/BucketGDPR.h"
#include "core/SaveData/BucketHaptic.h"
#include "core/SaveData/BucketProducts.h"
#include "core/SaveData/BucketRating.h"
#include "core/SaveData/BucketSpecialOffer.h"
#include "core/SaveData/BucketUseStats.h"
#include "engine/io/Log.h"
#include "engine/io/Preferences.h"
#include "engine/io/Threads.h"

namespace TNCore::SaveData {

using Utils::JsonList;
using Utils::JsonTable;
using Utils::JsonValue;

namespace {

// With no separator, different pairs can name the same slot: "ab" + "c" and "a" + "bc" both give
// "abc". Value keys and sub-keys within one bucket must be chosen so that the joined texts differ.
std::string FullKey(std::string_view valueKey, std::string_view subKey) {
    std::string key;
    key.reserve(valueKey.size() + subKey.size());
    key.append(valueKey);
    key.append(subKey);
    return key;
}

// Non-finite numbers have no JSON form that reads back: a bucket holding one would be unreadable
// after a restart, so they are stored as 0.
void ReplaceNonFinite(JsonValue& value) {
    if (const float* f = value.GetFloat(); f && !std::isfinite(*f)) {
        value = JsonValue(0.0f);
    } else if (const double* d = value.GetDouble(); d && !std::isfinite(*d)) {
        value = JsonValue(0.0);
    } else if (JsonList* list = value.GetList()) {
        // Lists and tables are walked in place, so a NaN nested at any depth becomes 0 while its
        // neighbours keep their values.
        for (JsonValue& element : *list) ReplaceNonFinite(element);
    } else if (JsonTable* table = value.GetTable()) {
        for (Utils::JsonMember& member : *table) ReplaceNonFinite(member.value);
    }
}

// std::from_chars takes a leading '-' but not a '+', so one '+' is stripped first: "+42" gives 42.
bool ParseLong(std::string_view text, std::int64_t& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed: "12x" stops at the 'x' and fails, as does a number outside
    // the 64-bit range.
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

bool ParseFloatText(std::string_view text, float& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto result =
        std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    // The finite check is needed because std::from_chars also accepts texts such as "inf" and
    // "nan".
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty() &&
           std::isfinite(out);
}

}  // namespace

SaveDataManager::SaveDataManager(std::string applicationVersion, Engine::Preferences* preferences)
    : m_applicationVersion(std::move(applicationVersion)),
      m_preferences(preferences ? preferences : &Engine::Preferences::Default()) {}

SaveDataManager::~SaveDataManager() = default;

// Each step relies on the one before it: key registration needs the buckets, and transfers need
// every bucket loaded, since a bucket may be involved with one that comes later in the list. Old
// keys are removed last, after the transfers have had their chance to run.
void SaveDataManager::Initialise(IDelegate* delegate) {
    ENGINE_ASSERT_MAIN_THREAD();
    m_delegate = delegate;
    // Both maps hold raw pointers into m_buckets, so they are emptied before the buckets are
    // destroyed.
    m_keyBucketDict.Clear();
    m_storageKeyBucketDict.clear();
    m_buckets.clear();
    CreateBuckets();
    CreateBucketDictionary();
    LoadFromDisk();
    TransferAnyDataBetweenBuckets();
    RemoveAnyOldKeys();
}

// Creation order decides conflicts. With replacing disallowed, a project bucket that reuses a
// framework bucket's storage key is dropped, and for a value key claimed twice the earlier bucket
// in the list stays the owner.
void SaveDataManager::CreateBuckets() {
    AddBucket(std::make_unique<BucketDevice>(), false);
    AddBucket(std::make_unique<BucketUseStats>(), false);
    AddBucket(std::make_unique<BucketAds>(), false);
    AddBucket(std::make_unique<BucketGDPR>(), false);
    AddBucket(std::make_unique<BucketProducts>(), false);
    AddBucket(std::make_unique<BucketSpecialOffer>(), false);
    AddBucket(std::make_unique<BucketCrossPromotion>(), false);
    AddBucket(std::make_unique<BucketAudio>(), false);
    AddBucket(std::make_unique<BucketRating>(), false);
    AddBucket(std::make_unique<BucketHaptic>(), false);
    AddBucket(std::make_unique<BucketClientAB>(), false);
    AddBucket(std::make_unique<BucketAnalyticsProviderLocalStorage>(), false);
    if (m_delegate) {
        std::vector<std::unique_ptr<BucketBase>> projectBuckets;
        m_delegate->CreateProjectBuckets(projectBuckets);
        for (std::unique_ptr<BucketBase>& bucket : projectBuckets) {
            // The delegate may leave null entries in its list; they are skipped.
            if (bucket) AddBucket(std::move(bucket), false);
        }
    }
}

void SaveDataManager::TransferAnyDataBetweenBuckets() {
    for (const auto& bucket : m_buckets) bucket->TransferAnyKeysToAnotherBucket();
}

// Registers the storage key only. Value keys of a bucket added or replaced after start-up become
// current when CreateBucketDictionary runs again, so call that before reading or writing them.
bool SaveDataManager::AddBucket(std::unique_ptr<BucketBase> bucket, bool allowReplace) {
    if (!bucket) return false;
    std::string key = bucket->GetBucketKey();
    auto existing = m_storageKeyBucketDict.find(key);
    if (existing != m_storageKeyBucketDict.end()) {
        if (!allowReplace) return false;  // the first bucket of a storage key stays
        BucketBase* old = existing->second;
        // Erasing destroys the old bucket. The replacement is appended at the end, so it takes the
        // last place in the load and save order, not the old one's.
        std::erase_if(m_buckets, [old](const auto& b) { return b.get() == old; });
    }
    // The pointer is taken before the move below, which leaves `bucket` null. It stays valid when
    // the vector grows, because the vector moves the owning pointers and not the buckets.
    m_storageKeyBucketDict[key] = bucket.get();
    m_buckets.push_back(std::move(bucket));
    return true;
}

// Rebuilds the map from nothing, so it can be called again after the set of buckets changes.
void SaveDataManager::CreateBucketDictionary() {
    m_keyBucketDict.Clear();
    for (const auto& bucket : m_buckets) bucket->AddKeys(m_keyBucketDict);
}

void SaveDataManager::LoadFromDisk() {
    // Noted at load time because SaveToDisk must later know whether the buckets' present contents
    // came from a readable file.
    m_loadedBlind = m_preferences->IsDiskUnavailable();
    for (const auto& bucket : m_buckets) bucket->LoadFromDisk(*m_preferences);
}

void SaveDataManager::RemoveAnyOldKeys() {
    for (const auto& bucket : m_buckets) bucket->RemoveAnyOldKeys();
}

std::string SaveDataManager::CutLegacyKey(std::string_view fullKey) {
    for (const auto& bucket : m_buckets) {
        std::optional<std::string> cut = bucket->CutLegacyKey(fullKey);
        // An empty answer counts as no answer, and the search goes on to the next bucket.
        if (cut && !cut->empty()) return *cut;
    }
    return std::string(fullKey);
}

BucketBase* SaveDataManager::GetBucketForKey(std::string_view valueKey) const {
    return m_keyBucketDict.Find(valueKey);
}

// Reads of an unowned key quietly give the default, but a write or delete would be lost, so it is
// logged here. `operation` only supplies the word for the message.
BucketBase* SaveDataManager::BucketForWrite(std::string_view valueKey,
                                            const char* operation) const {
    BucketBase* bucket = GetBucketForKey(valueKey);
    if (!bucket) {
        Engine::Log::Warning(
            std::string("save store: ") + operation + " of value key '" + std::string(valueKey) +
            "' ignored: no bucket owns it; register the key in a bucket's AddKeys");
    }
    return bucket;
}

const JsonValue* SaveDataManager::Find(std::string_view valueKey, std::string_view subKey,
                                       bool& bucketExists) const {
    ENGINE_ASSERT_MAIN_THREAD();
    BucketBase* bucket = GetBucketForKey(valueKey);
    // The flag tells apart the two reasons for a null result: with no bucket, callers return the
    // default at once; with a bucket but no value, they may try the legacy preference.
    bucketExists = bucket != nullptr;
    if (!bucket) return nullptr;
    return bucket->GetValue(FullKey(valueKey, subKey));
}

// ---- reads

std::int32_t SaveDataManager::GetInt(std::string_view valueKey, std::string_view subKey,
                                     std::int32_t defaultValue) const {
    return GetIntInternal(valueKey, subKey, defaultValue);
}
bool SaveDataManager::GetBool(std::string_view valueKey, std::string_view subKey,
                              bool defaultValue) const {
    return GetBoolInternal(valueKey, subKey, defaultValue);
}
float SaveDataManager::GetFloat(std::string_view valueKey, std::string_view subKey,
                                float defaultValue) const {
    return GetFloatInternal(valueKey, subKey, defaultValue);
}
std::int64_t SaveDataManager::GetLong(std::string_view valueKey, std::string_view subKey,
                                      std::int64_t defaultValue) const {
    return GetLongInternal(valueKey, subKey, defaultValue);
}
std::string SaveDataManager::GetString(std::string_view valueKey, std::string_view subKey,
                                       std::string_view defaultValue) const {
    return GetStringInternal(valueKey, subKey, defaultValue);
}

std::int32_t SaveDataManager::GetIntInternal(std::string_view valueKey, std::string_view subKey,
                                             std::int32_t defaultValue) const {
    bool bucketExists = false;
    const JsonValue* value = Find(valueKey, subKey, bucketExists);
    if (!bucketExists) return defaultValue;
    if (!value) {
        // The legacy lookup ignores the sub-key. With a preference "level" of 7, reading "level" +
        // "_a" gives 7 until "level_a" is written to the bucket.
        if (m_preferences->HasKey(valueKey)) return m_preferences->GetInt(valueKey, defaultValue);
        return defaultValue;
    }
    if (const std::int32_t* i = value->GetInt()) return *i;
    // -2147483648 reads back from disk as a 64-bit integer.
    if (const std::int64_t* l = value->GetLong(); l && *l >= INT32_MIN && *l <= INT32_MAX) {
        return static_cast<std::int32_t>(*l);
    }
    // Reached for other kinds and for integers that do not fit: a stored 3000000000 gives the
    // default, not a truncated value.
    return defaultValue;
}

// The default travels as 1 or 0 through the int read, so bools get the same legacy fallback and
// kind checks as ints.
bool SaveDataManager::GetBoolInternal(std::string_view valueKey, std::string_view subKey,
                                      bool defaultValue) const {
    // True only for 1: a stored 2 or -1 reads as false.
    return GetIntInternal(valueKey, subKey, defaultValue ? 1 : 0) == 1;
}

float SaveDataManager::GetFloatInternal(std::string_view valueKey, std::string_view subKey,
                                        float defaultValue) const {
    bool bucketExists = false;
    const JsonValue* value = Find(valueKey, subKey, bucketExists);
    if (!bucketExists) return defaultValue;
    if (!value) {
        if (m_preferences->HasKey(valueKey)) return m_preferences->GetFloat(valueKey, defaultValue);
        return defaultValue;
    }
    double number = 0;
    if (value->TryGetNumber(number)) return static_cast<float>(number);
    float parsed = 0;
    // Numeric text is accepted too: a stored "1.5" reads as 1.5, while "1.5x" gives the default.
    if (const std::string* text = value->GetString(); text && ParseFloatText(*text, parsed)) {
        return parsed;
    }
    return defaultValue;
}

std::int64_t SaveDataManager::GetLongInternal(std::string_view valueKey, std::string_view subKey,
                                              std::int64_t defaultValue) const {
    bool bucketExists = false;
    const JsonValue* value = Find(valueKey, subKey, bucketExists);
    // Null covers both an unowned key and an absent value, so bucketExists is not consulted.
    if (!value) return defaultValue;  // no legacy fallback for 64-bit values
    const std::string* text = value->GetString();
    if (!text) return defaultValue;
    std::int64_t parsed = 0;
    // Once text is present the default no longer applies: "12x" and the out-of-range
    // "9223372036854775808" both give 0.
    return ParseLong(*text, parsed) ? parsed : 0;
}

std::string SaveDataManager::GetStringInternal(std::string_view valueKey, std::string_view subKey,
                                               std::string_view defaultValue) const {
    bool bucketExists = false;
    const JsonValue* value = Find(valueKey, subKey, bucketExists);
    if (!bucketExists) return std::string(defaultValue);
    if (!value) {
        if (m_preferences->HasKey(valueKey)) {
            return m_preferences->GetString(valueKey, defaultValue);
        }
        return std::string(defaultValue);
    }
    // Numbers are not converted to text: a stored 5 gives the default.
    if (const std::string* text = value->GetString()) return *text;
    return std::string(defaultValue);
}

// ---- writes

void SaveDataManager::SetInt(std::string_view valueKey, std::string_view subKey,
                             std::int32_t value) {
    SetIntInternal(valueKey, subKey, value);
}
void SaveDataManager::SetBool(std::string_view valueKey, std::string_view subKey, bool value) {
    SetBoolInternal(valueKey, subKey, value);
}
void SaveDataManager::SetFloat(std::string_view valueKey, std::string_view subKey, float value) {
    SetFloatInternal(valueKey, subKey, value);
}
void SaveDataManager::SetLong(std::string_view valueKey, std::string_view subKey,
                              std::int64_t value) {
    SetLongInternal(valueKey, subKey, value);
}
void SaveDataManager::SetString(std::string_view valueKey, std::string_view subKey,
                                std::string_view value) {
    SetStringInternal(valueKey, subKey, value);
}

void SaveDataManager::SetIntInternal(std::string_view valueKey, std::string_view subKey,
                                     std::int32_t value) {
    SetValue(valueKey, subKey, JsonValue(value));
}
void SaveDataManager::SetBoolInternal(std::string_view valueKey, std::string_view subKey,
                                      bool value) {
    // Stored as a 32-bit integer because GetBoolInternal reads through GetIntInternal and compares
    // with 1.
    SetValue(valueKey, subKey, JsonValue(std::int32_t{value ? 1 : 0}));
}
void SaveDataManager::SetFloatInternal(std::string_view valueKey, std::string_view subKey,
                                       float value) {
    SetValue(valueKey, subKey, JsonValue(value));
}
void SaveDataManager::SetLongInternal(std::string_view valueKey, std::string_view subKey,
                                      std::int64_t value) {
    // As decimal text: the JSON writer keeps only 15 significant digits of a number.
    SetValue(valueKey, subKey, JsonValue(std::to_string(value)));
}
void SaveDataManager::SetStringInternal(std::string_view valueKey, std::string_view subKey,
                                        std::string_view value) {
    SetValue(valueKey, subKey, JsonValue(value));
}

// The typed setters all end here, so the ownership check and the clean-up of non-finite numbers
// cover every kind of value.
void SaveDataManager::SetValue(std::string_view valueKey, std::string_view subKey,
                               JsonValue value) {
    ENGINE_ASSERT_MAIN_THREAD();
    BucketBase* bucket = BucketForWrite(valueKey, "write");
    if (!bucket) return;
    ReplaceNonFinite(value);
    bucket->SetValue(FullKey(valueKey, subKey), std::move(value));
}

// ---- deletes

void SaveDataManager::DeleteKey(std::string_view valueKey, std::string_view subKey) {
    DeleteKeyInternal(valueKey, subKey);
}

// A legacy preference under the bare value key survives this, so a later read of the deleted value
// can still return that preference instead of the default.
void SaveDataManager::DeleteKeyInternal(std::string_view valueKey, std::string_view subKey) {
    ENGINE_ASSERT_MAIN_THREAD();
    BucketBase* bucket = BucketForWrite(valueKey, "delete");
    if (!bucket) return;
    bucket->DeleteKey(FullKey(valueKey, subKey));
}

void SaveDataManager::DeleteKeyInternal(std::string_view valueKey) {
    if (BucketBase* bucket = BucketForWrite(valueKey, "delete")) bucket->DeleteKey(valueKey);
    // Runs even when no bucket owns the key, so a leftover preference can be removed after its key
    // is no longer registered.
    m_preferences->DeleteKey(valueKey);
}

void SaveDataManager::DeleteAll() {
    ENGINE_ASSERT_MAIN_THREAD();
    // The buckets and both maps stay in place, so reads and writes can go on straight afterwards.
    for (const auto& bucket : m_buckets) bucket->DeleteAll(*m_preferences);
}

// ---- saving

void SaveDataManager::SaveToDisk() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (m_loadedBlind) {
        m_preferences->PollDisk();
        // Returning here leaves m_loadedBlind set, so each later save polls the disk again. Values
        // written meanwhile remain in the buckets.
        if (m_preferences->IsDiskUnavailable()) return;
        // Must come before the save loop below, which would otherwise write buckets that have not
        // yet taken in the stored values.
        for (const auto& bucket : m_buckets) bucket->MergeUnderStored(*m_preferences);
        // Cleared only after every bucket has merged; later saves then go straight to writing.
        m_loadedBlind = false;
    }
    for (const auto& bucket : m_buckets) bucket->SaveToDisk(*m_preferences, m_applicationVersion);
}

void SaveDataManager::Save() {
    // Comes before the flush, since it is what puts the buckets' changes into the preferences
    // store.
    SaveToDisk();
    m_preferences->Save();
}

void SaveDataManager::DoOnApplicationPause(bool pausing) {
    if (pausing) Save();
}

void SaveDataManager::DoOnApplicationQuit() {
    Save();
}

}  // namespace TNCore::SaveData
