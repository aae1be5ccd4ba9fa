// The document cache's disk copy: the snapshot, the generation files, the loads from disk and
// from the packaged copies.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "backend/Cache/CacheRoot.h"
#include "backend/Cache/ObjectGraphSerializer.h"
#include "backend/Cache/PrefixedGZip.h"
#include "backend/QueueItem.h"
#include "backend/Server.h"
#include "backend/ServerCache.h"
#include "backend/ServerObjectFactory.h"
#include "core/Utils/JsonSerializer.h"
#include "core/Utils/RoutineHelper.h"
#include "core/Utils/TimeUtils.h"
#include "core/Utils/WaitForThreadedTask.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/scene/World.h"

namespace TNServer {

using Cache::GraphWriter;
using Cache::PrefixedGZip;
using TNCore::Utils::JsonList;
using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;
namespace fs = std::filesystem;

namespace {

// The writer's buffer grows in steps of this size; N is the whole buffer, zero tail included.
constexpr std::size_t BUFFER_STEP = 1024;

using DecodedEntry = Cache::CacheRootEntry;
using DecodedRoot = Cache::DecodedCacheRoot;

// Reads the whole root before anything is restored, so a file that turns out damaged half-way
// leaves the cache as it was.
bool DecodeRoot(std::span<const std::uint8_t> content, DecodedRoot& root) {
    return Cache::DecodeCacheRoot(content, ServerCache::ROOT_CLASS, root);
}

const std::string* TextIn(const JsonTable& t, const char* key) {
    const JsonValue* v = t.Find(key);
    return v ? v->GetString() : nullptr;
}

Text OptionalText(const JsonTable& t, const char* key) {
    const std::string* s = TextIn(t, key);
    return s ? Text(*s) : std::nullopt;
}

bool FlagIn(const JsonTable& t, const char* key, bool fallback) {
    const JsonValue* v = t.Find(key);
    return v && v->GetBool() ? *v->GetBool() : fallback;
}

JsonValue TextValue(const Text& t) {
    return t ? JsonValue(*t) : JsonValue();
}

JsonTable RequestTable(const Request& r) {
    JsonTable t;
    t.Set("method", JsonValue(r.method));
    t.Set("endpoint", JsonValue(r.endpoint));
    t.Set("uri_object", TextValue(r.uriObject));
    t.Set("action", TextValue(r.action));
    t.Set("request_hash", TextValue(r.requestHash));
    t.Set("utc_offset", JsonValue(r.utcOffset));
    t.Set("request_data", JsonValue(r.requestData.GenerateHashTable()));
    // The flags travel with the request, so a retried request is sent exactly as it was queued.
    JsonTable flags;
    flags.Set("cache_to_disk", JsonValue(r.cacheToDisk));
    flags.Set("do_head_request", JsonValue(r.doHeadRequest));
    flags.Set("force_do_request", JsonValue(r.forceDoRequest));
    flags.Set("ignore_frozen_requests", JsonValue(r.ignoreFrozenRequestsFlag));
    flags.Set("require_cache_dependencies", JsonValue(r.requireCacheDependencies));
    t.Set("flags", JsonValue(std::move(flags)));
    return t;
}

// None when the table lacks what a request needs (an endpoint and readable request data).
std::optional<Request> RequestFromTable(const JsonTable& t) {
    Request r;
    if (const std::string* m = TextIn(t, "method")) r.method = *m;
    const std::string* endpoint = TextIn(t, "endpoint");
    if (!endpoint) return std::nullopt;
    r.endpoint = *endpoint;
    r.uriObject = OptionalText(t, "uri_object");
    r.action = OptionalText(t, "action");
    r.requestHash = OptionalText(t, "request_hash");
    if (const JsonValue* offset = t.Find("utc_offset")) {
        if (const auto* l = offset->GetLong())
            r.utcOffset = *l;
        else if (const auto* i = offset->GetInt())
            r.utcOffset = *i;
    }
    const JsonValue* data = t.Find("request_data");
    const JsonTable* dataTable = data ? data->GetTable() : nullptr;
    if (dataTable) {
        auto parsed = Request::RequestData::FromHashtable(*dataTable);
        if (!parsed) return std::nullopt;
        r.requestData = std::move(*parsed);
    }
    if (const JsonValue* f = t.Find("flags"); f && f->GetTable()) {
        const JsonTable& flags = *f->GetTable();
        r.cacheToDisk = FlagIn(flags, "cache_to_disk", r.cacheToDisk);
        r.doHeadRequest = FlagIn(flags, "do_head_request", r.doHeadRequest);
        r.forceDoRequest = FlagIn(flags, "force_do_request", r.forceDoRequest);
        r.ignoreFrozenRequestsFlag =
            FlagIn(flags, "ignore_frozen_requests", r.ignoreFrozenRequestsFlag);
        r.requireCacheDependencies =
            FlagIn(flags, "require_cache_dependencies", r.requireCacheDependencies);
    }
    return r;
}

// A document of a registered type from its field table; none for an unregistered type or
// fields that do not fit the class.
ServerCache::Document DocumentFrom(const std::string& type, const JsonTable& fields,
                                   const std::string& key) {
    auto doc = ServerObjectFactory::CreateInstance(type);
    if (!doc) return nullptr;
    if (RecordResult r = doc->ParseResponse(fields, true); !r) {
        Engine::Log::Warning("cached document '" + key + "' of type '" + type +
                             "' skipped: " + r.Describe());
        return nullptr;
    }
    doc->SetWriteToDisk(true);
    return doc;
}

// Flushes a folder so that renames inside it survive a power cut.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

// --- Snapshot and write -------------------------------------------------------------------------

fs::path ServerCache::Folder() const {
    return m_folder.empty() ? Engine::Paths::PersistentDataPath() : m_folder;
}

ServerCache::CacheSerializer ServerCache::Snapshot() {
    CacheSerializer root;
    std::int32_t counter = 0;
    auto addRequest = [&](const Request& r) {
        root.localCache.Set(SAVED_REQUEST_PREFIX + std::to_string(counter++), r);
    };
    if (m_server) {
        m_server->GetRequestQueue().ForEach([&](const std::string&, const QueueItem& item) {
            // Only what has not been answered yet is retried: an entry that ended was either
            // delivered or given up, and sending it again after a restart would repeat it.
            if (item.request.retryRequestFromDisk && IsActive(item.status))
                addRequest(item.request);
        });
    }
    for (const Request& r : m_heldRequests) addRequest(r);

    for (const std::string& key : m_requestCache.Keys()) {
        const Answer* answer = m_requestCache.Find(key);
        if (!answer || !*answer || !(*answer)->ShouldWriteToDisk()) continue;
        // Preparing the answer marks its cached documents for disk, and its own references go
        // back into the cache, so every document it names is written with it.
        (void)(*answer)->GenerateHashTable();
        (*answer)->StuffCache();
        root.cacheRequests.Set(key, *answer);
    }
    m_cachedObjects.ForEach([&](const std::string& key, const std::shared_ptr<CacheItem>& item) {
        if (!item || !item->objectData || !item->objectData->ShouldWriteToDisk()) return;
        const ServerObjectDocument& doc = *item->objectData;
        if (!ServerObjectFactory::GetObjectType(typeid(doc))) return;
        root.cacheObjects.Set(key, item->objectData);
    });
    return root;
}

std::vector<std::uint8_t> ServerCache::SerializeSnapshot() {
    CacheSerializer root = Snapshot();
    GraphWriter w;
    w.WriteHeader(ROOT_CLASS);
    w.WriteTableHeader(3);

    // Answers first: writing one marks its documents for disk before the documents are walked.
    std::vector<std::pair<std::string, JsonTable>> answers;
    root.cacheRequests.ForEach([&](const std::string& key, const Answer& a) {
        answers.emplace_back(key, a->GenerateHashTable());
    });

    std::vector<std::tuple<std::string, std::string, JsonTable>> documents;
    root.cacheObjects.ForEach([&](const std::string& key, const Document& doc) {
        const ServerObjectDocument& d = *doc;
        JsonTable fields;
        if (RecordResult r = doc->GenerateHashTable(false, fields); !r) {
            Engine::Log::Warning("cached document '" + key + "' not written: " + r.Describe());
            return;
        }
        JsonTable body;
        body.Set("fields", JsonValue(std::move(fields)));
        body.Set("is_temp", JsonValue(doc->isTempObject));
        documents.emplace_back(key, *ServerObjectFactory::GetObjectType(typeid(d)),
                               std::move(body));
    });
    w.WriteString("cacheObjects");
    w.WriteTableHeader(static_cast<std::uint32_t>(documents.size()));
    for (const auto& [key, type, body] : documents) {
        w.WriteString(key);
        w.WriteRecordHeader(type);
        w.WriteValue(JsonValue(body));
    }
    w.WriteString("cacheRequests");
    w.WriteTableHeader(static_cast<std::uint32_t>(answers.size()));
    for (const auto& [key, table] : answers) {
        w.WriteString(key);
        w.WriteRecordHeader(ANSWER_CLASS);
        w.WriteValue(JsonValue(table));
    }
    w.WriteString("localCache");
    w.WriteTableHeader(static_cast<std::uint32_t>(root.localCache.Size()));
    root.localCache.ForEach([&](const std::string& key, const Request& r) {
        w.WriteString(key);
        w.WriteRecordHeader(REQUEST_CLASS);
        w.WriteValue(JsonValue(RequestTable(r)));
    });
    std::vector<std::uint8_t> bytes = std::move(w.Buffer());
    // The stored length is the whole working buffer: the root and a zero tail.
    bytes.resize((bytes.size() / BUFFER_STEP + 1) * BUFFER_STEP, 0);
    return bytes;
}

bool ServerCache::WriteOutSerializeCache(bool threaded) {
    std::vector<std::uint8_t> content = SerializeSnapshot();
    const fs::path folder = Folder();
    TNCore::Utils::RoutineHelper* helper =
        threaded && Engine::World::Current() ? TNCore::Utils::RoutineHelper::Instance() : nullptr;
    if (!helper) return ProcessFileCacheWrite(folder, content);
    // The worker owns its copy of the bytes and a share of the write state, so it is safe even
    // if the cache is gone before it ends.
    auto routine = [](std::shared_ptr<WriteState> state, fs::path dir,
                      std::vector<std::uint8_t> bytes) -> Engine::Routine {
        TNCore::Utils::WaitForThreadedTask task(
            [state, dir, data = std::move(bytes)] { (void)WriteGeneration(*state, dir, data); });
        co_await task.Wait();
    };
    helper->Run(routine(m_writeState, folder, std::move(content)));
    return true;
}

bool ServerCache::ProcessFileCacheWrite(const fs::path& folder,
                                        std::span<const std::uint8_t> content) {
    return WriteGeneration(*m_writeState, folder, content);
}

bool ServerCache::WriteGeneration(WriteState& state, const fs::path& folder,
                                  std::span<const std::uint8_t> content) {
    std::lock_guard<std::mutex> guard(state.lock);
    auto image = PrefixedGZip::Pack(content);
    if (!image) {
        Engine::Log::Error("Failed to serialize. Reason: the cache could not be compressed");
        return false;
    }
    const fs::path current = folder / CURRENT_GENERATION;
    const fs::path previous = folder / PREVIOUS_GENERATION;
    const fs::path incoming = folder / (std::string(CURRENT_GENERATION) + ".new");
    // The new copy is complete and on disk before any generation moves: a failure or a kill
    // from here on leaves the current generation or, after the first rename, the previous one.
    if (!Engine::Files::WriteAllBytes(incoming, *image)) {
        Engine::Log::Error("Failed to serialize. Reason: '" + incoming.string() +
                           "' could not be written");
        return false;
    }
    std::error_code ec;
    if (fs::exists(current, ec)) {
        if (state.currentGenerationBad) {
            // An unreadable current generation is replaced; the sound previous one stays.
            fs::remove(current, ec);
        } else {
            fs::rename(current, previous, ec);
        }
        if (ec) {
            Engine::Log::Error("cache generation '" + current.string() +
                               "' could not be moved: " + ec.message());
            fs::remove(incoming, ec);
            return false;
        }
    }
    fs::rename(incoming, current, ec);
    if (ec) {
        Engine::Log::Error("cache file '" + current.string() +
                           "' could not be written: " + ec.message());
        fs::remove(incoming, ec);
        return false;
    }
    SyncFolder(folder);
    state.currentGenerationBad = false;
    return true;
}

// --- Reading ------------------------------------------------------------------------------------

std::string ServerCache::GetFileToLoad(const std::string& baseName) {
    Engine::Preferences& prefs = Engine::Preferences::Default();
    const std::int32_t forced =
        prefs.HasKey(FILE_TO_LOAD_PREFERENCE) ? prefs.GetInt(FILE_TO_LOAD_PREFERENCE, -1) : -1;
    if (forced != -1) {
        m_fileToLoad = forced;
        prefs.SetInt(FILE_TO_LOAD_PREFERENCE, -1);
        prefs.Save();
    }
    return baseName + std::to_string(m_fileToLoad);
}

std::optional<std::vector<std::uint8_t>> ServerCache::ReadPrefixedFile(const fs::path& path) {
    auto bytes = Engine::Files::ReadAllBytes(path);
    if (!bytes) return std::nullopt;
    return PrefixedGZip::Unpack(*bytes);
}

std::optional<std::vector<std::uint8_t>> ServerCache::GetStreamForGZip(
    const std::string& baseName) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string name = GetFileToLoad(baseName);
        const fs::path path = Folder() / name;
        auto content = ReadPrefixedFile(path);
        // A generation counts only when its root reads back: a file that decompresses but does
        // not decode moves on to the older generation like a cut one.
        DecodedRoot probe;
        if (content && DecodeRoot(*content, probe)) return content;
        if (Engine::Files::Exists(path)) {
            Engine::Log::Warning("cache file '" + name +
                                 "' is damaged; trying the previous generation");
            if (name == CURRENT_GENERATION) {
                std::lock_guard<std::mutex> guard(m_writeState->lock);
                m_writeState->currentGenerationBad = true;
            }
        }
        FailedLoad();
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ServerCache::GetStreamForBZip(
    const std::string& fileName) {
    return ReadPrefixedFile(Folder() / fileName);
}

std::optional<std::vector<std::uint8_t>> ServerCache::GetStreamForBinary(
    const std::string& fileName) {
    return Engine::Files::ReadAllBytes(Folder() / fileName);
}

void ServerCache::LoadCache() {
    const fs::path folder = Folder();
    const bool anyDiskFile = Engine::Files::Exists(folder / OLD_BINARY_FILE) ||
                             Engine::Files::Exists(folder / OLD_GZIP_FILE) ||
                             Engine::Files::Exists(folder / CURRENT_GENERATION) ||
                             Engine::Files::Exists(folder / PREVIOUS_GENERATION);
    if (!anyDiskFile && !Engine::Assets::ResourceFile(PACKAGED_SERIALIZED)) {
        LoadCacheJSON();
    } else {
        LoadCacheSerialized();
    }
}

void ServerCache::LoadCacheSerialized() {
    const fs::path folder = Folder();
    // Disk copies, newest format first; each is used only when its root reads back.
    if (Engine::Files::Exists(folder / CURRENT_GENERATION) ||
        Engine::Files::Exists(folder / PREVIOUS_GENERATION)) {
        if (auto content = GetStreamForGZip(GZIP_BASE_NAME); content && RestoreSerialized(*content))
            return;
    }
    if (Engine::Files::Exists(folder / OLD_GZIP_FILE)) {
        if (auto content = GetStreamForBZip(OLD_GZIP_FILE); content && RestoreSerialized(*content))
            return;
        Engine::Log::Warning(std::string("cache file '") + OLD_GZIP_FILE + "' is damaged; skipped");
    }
    if (Engine::Files::Exists(folder / OLD_BINARY_FILE)) {
        if (auto content = GetStreamForBinary(OLD_BINARY_FILE);
            content && RestoreSerialized(*content))
            return;
        Engine::Log::Warning(std::string("cache file '") + OLD_BINARY_FILE +
                             "' is damaged; skipped");
    }
    // No disk copy could be read: the copy packaged with the game. The unreadable disk files stay
    // where they are; the next write replaces them.
    LoadPackagedCopy();
}

void ServerCache::LoadPackagedCopy() {
    if (auto packaged = Engine::Resources::LoadText(PACKAGED_SERIALIZED)) {
        const std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(packaged->data()), packaged->size());
        auto content = PrefixedGZip::Unpack(bytes);
        if (content && RestoreSerialized(*content)) return;
        Engine::Log::Error(std::string("packaged cache '") + PACKAGED_SERIALIZED +
                           "' is damaged: rebuild it with the cache packer; using the JSON copy");
    }
    LoadCacheJSON();
}

void ServerCache::LoadCacheJSON() {
    std::optional<std::string> text = Engine::Files::ReadAllText(Folder() / OLD_JSON_FILE);
    const bool packaged = !text;
    if (packaged) text = Engine::Resources::LoadText(PACKAGED_JSON);
    if (!text || text->empty()) return;
    if (!RestoreJSON(*text) && packaged) {
        Engine::Log::Error(std::string("packaged cache '") + PACKAGED_JSON +
                           "' is not a JSON object: rebuild it with the cache packer");
    }
}

// --- Restoring ----------------------------------------------------------------------------------

void ServerCache::RequeueSavedRequest(Request request) {
    request.retryRequestFromDisk = true;
    if (!m_server) {
        m_heldRequests.push_back(std::move(request));
        return;
    }
    // Set when an outcome arrives while QueueRequest runs (an answer from the cache, or a
    // request that cannot be keyed): such a request is done and not held.
    auto outcome = std::make_shared<bool>(false);
    const std::string key = m_server->QueueRequest(
        request, {},
        [this, outcome](const JsonTable& e) {
            *outcome = true;
            CachedRequestFailed(e);
        },
        [this, outcome](const ResponseObjectHandler& a) {
            *outcome = true;
            CachedRequestSuccess(a);
        },
        nullptr, 0, -1.f);
    if (*outcome || (!key.empty() && m_server->KeyExistsAndIsActive(key))) return;
    // The queue refused it for now (no player yet, or requests frozen): keep it for the next start.
    m_heldRequests.push_back(std::move(request));
}

bool ServerCache::RestoreSerialized(std::span<const std::uint8_t> content) {
    DecodedRoot root;
    if (!DecodeRoot(content, root)) return false;
    if (root.otherClass) return true;
    const std::int64_t now = TNCore::Utils::TimeUtils::GetEpochTimeMills();
    for (const DecodedEntry& e : root.cacheObjects) {
        const JsonTable* body = e.body.GetTable();
        const JsonValue* fields = body ? body->Find("fields") : nullptr;
        if (!fields || !fields->GetTable()) continue;
        // Only classes of the type registry come back; anything else in the file is dropped.
        auto doc = DocumentFrom(e.className, *fields->GetTable(), e.key);
        if (!doc) continue;
        doc->isTempObject = FlagIn(*body, "is_temp", false);
        auto item = std::make_shared<CacheItem>();
        item->objectData = std::move(doc);
        item->createdTime = now;
        m_cachedObjects.Set(e.key, std::move(item));
    }
    for (const DecodedEntry& e : root.localCache) {
        if (e.className != REQUEST_CLASS || !e.body.GetTable()) continue;
        if (auto r = RequestFromTable(*e.body.GetTable())) RequeueSavedRequest(std::move(*r));
    }
    for (const DecodedEntry& e : root.cacheRequests) {
        if (e.className != ANSWER_CLASS || !e.body.GetTable()) continue;
        auto answer = std::make_shared<ResponseObjectHandler>(this);
        answer->LoadFromHashtable(*e.body.GetTable());
        answer->SetWriteToDisk(true);
        AddRequest(e.key, std::move(answer));
    }
    return true;
}

bool ServerCache::RestoreJSON(const std::string& text) {
    const JsonValue decoded = TNCore::Utils::JsonSerializer::JsonDecode(text);
    const JsonTable* root = decoded.GetTable();
    if (!root) return false;
    const std::int64_t now = TNCore::Utils::TimeUtils::GetEpochTimeMills();
    if (const JsonValue* s = root->Find("cached_objects"); s && s->GetTable()) {
        for (const auto& m : *s->GetTable()) {
            const JsonTable* t = m.value.GetTable();
            const std::string* type =
                t ? TextIn(*t, ServerObjectDocument::KEY_OBJECT_TYPE) : nullptr;
            if (!type || m_cachedObjects.Contains(m.key)) continue;
            auto doc = DocumentFrom(*type, *t, m.key);
            if (!doc) continue;
            auto item = std::make_shared<CacheItem>();
            item->objectData = std::move(doc);
            item->createdTime = now;
            m_cachedObjects.Set(m.key, std::move(item));
        }
    }
    if (const JsonValue* s = root->Find("cached_queue"); s && s->GetTable()) {
        for (const auto& m : *s->GetTable()) {
            const JsonTable* t = m.value.GetTable();
            if (!t) continue;
            if (auto r = RequestFromTable(*t)) RequeueSavedRequest(std::move(*r));
        }
    }
    if (const JsonValue* s = root->Find("cached_requests"); s && s->GetTable()) {
        for (const auto& m : *s->GetTable()) {
            const JsonTable* t = m.value.GetTable();
            if (!t) continue;
            auto answer = std::make_shared<ResponseObjectHandler>(this);
            answer->LoadFromHashtable(*t);
            answer->SetWriteToDisk(true);
            AddRequest(m.key, std::move(answer));
        }
    }
    return true;
}

void ServerCache::NukeLocalCache() {
    ClearMaps();
    const fs::path folder = Folder();
    // Held so that a threaded write in progress finishes before its files go.
    std::lock_guard<std::mutex> guard(m_writeState->lock);
    for (const char* name :
         {OLD_GZIP_FILE, CURRENT_GENERATION, PREVIOUS_GENERATION, OLD_BINARY_FILE}) {
        if (!Engine::Files::Delete(folder / name))
            Engine::Log::Warning(std::string("cache file '") + name + "' could not be deleted");
    }
    m_writeState->currentGenerationBad = false;
}

// --- Across app versions ------------------------------------------------------------------------

bool ServerCache::GatherFromOldCopy(std::span<const std::uint8_t> content,
                                    const std::vector<std::string>& keptTypes,
                                    OrderedMap<Document>& kept, std::vector<Request>& requests) {
    DecodedRoot root;
    if (!DecodeRoot(content, root) || root.otherClass) return false;
    for (const DecodedEntry& e : root.cacheObjects) {
        const JsonTable* body = e.body.GetTable();
        const JsonValue* fields = body ? body->Find("fields") : nullptr;
        if (!fields || !fields->GetTable()) continue;
        auto doc = DocumentFrom(e.className, *fields->GetTable(), e.key);
        if (!doc) continue;
        const std::string type = doc->objectType.value_or(e.className);
        if (std::find(keptTypes.begin(), keptTypes.end(), type) == keptTypes.end()) continue;
        doc->isTempObject = FlagIn(*body, "is_temp", false);
        kept.Set(e.key, std::move(doc));
    }
    requests.clear();
    for (const DecodedEntry& e : root.localCache) {
        if (e.className != REQUEST_CLASS || !e.body.GetTable()) continue;
        if (auto r = RequestFromTable(*e.body.GetTable())) requests.push_back(std::move(*r));
    }
    return true;
}

bool ServerCache::CleanAndLoadCache(const std::vector<std::string>& keptTypes,
                                    const std::vector<std::string>& diffVersions) {
    const bool frozen = m_server && m_server->GetRequestsFrozen();
    if (frozen) {
        LoadCache();
        for (const std::string& version : diffVersions) LoadAndApplyDiff(version);
        return WriteOutSerializeCache(false);
    }
    OrderedMap<Document> kept;
    // The unsent requests of the newest old copy survive the update: they were never sent.
    std::vector<Request> requests;
    const fs::path folder = Folder();
    if (Engine::Files::Exists(folder / OLD_GZIP_FILE)) {
        if (auto content = GetStreamForBZip(OLD_GZIP_FILE))
            (void)GatherFromOldCopy(*content, keptTypes, kept, requests);
    }
    if (Engine::Files::Exists(folder / GetFileToLoad(GZIP_BASE_NAME)) ||
        Engine::Files::Exists(folder / PREVIOUS_GENERATION)) {
        if (auto content = GetStreamForGZip(GZIP_BASE_NAME)) {
            std::vector<Request> newer;
            if (GatherFromOldCopy(*content, keptTypes, kept, newer)) requests = std::move(newer);
        }
    }
    // Requests held back at an earlier start (no player, or frozen) are not in the queue yet.
    std::vector<Request> held = std::move(m_heldRequests);
    m_heldRequests.clear();
    // The old copy stays on disk until the new one is written: a kill or a failed write
    // before that must not cost the next start the documents and requests kept from it.
    ClearMaps();
    LoadPackagedCopy();
    SaveObjectsKeptFromCache(kept);
    for (Request& r : held) requests.push_back(std::move(r));
    for (Request& r : requests) RequeueSavedRequest(std::move(r));
    if (!WriteOutSerializeCache(false)) return false;
    // The new copy is the current generation; the older copies go.
    std::lock_guard<std::mutex> guard(m_writeState->lock);
    for (const char* name : {OLD_GZIP_FILE, PREVIOUS_GENERATION, OLD_BINARY_FILE}) {
        if (!Engine::Files::Delete(folder / name))
            Engine::Log::Warning(std::string("cache file '") + name + "' could not be deleted");
    }
    return true;
}

void ServerCache::LoadAndApplyDiff(const std::string& version) {
    auto text = Engine::Resources::LoadText(DIFF_FOLDER + version);
    // A resource path ends at the first dot of a file name, so a diff named by its version is
    // found by its file name ("Configs/Diffs/1.2.1.json"). The version is digits and dots only.
    if (!text)
        text =
            Engine::Assets::ReadAsset(std::string("Resources/") + DIFF_FOLDER + version + ".json");
    if (!text) text = Engine::Assets::ReadAsset(std::string("Resources/") + DIFF_FOLDER + version);
    if (!text || text->empty()) return;
    const JsonValue decoded = TNCore::Utils::JsonSerializer::JsonDecode(*text);
    const JsonTable* root = decoded.GetTable();
    const JsonValue* section = root ? root->Find("cached_objects") : nullptr;
    if (!section || !section->GetTable()) {
        if (!root)
            Engine::Log::Warning("cache diff '" + version + "' is not a JSON object; skipped");
        return;
    }
    const std::int64_t now = TNCore::Utils::TimeUtils::GetEpochTimeMills();
    for (const auto& m : *section->GetTable()) {
        const JsonTable* t = m.value.GetTable();
        if (m.key.empty() || !t) continue;
        if (auto item = GetObject(m.key); item && item->objectData) {
            // Keys present in the diff overwrite their fields; every other field keeps its value.
            if (RecordResult r = item->objectData->ParseResponse(*t, true); !r)
                Engine::Log::Warning("cache diff '" + version + "' entry '" + m.key +
                                     "': " + r.Describe());
            continue;
        }
        const std::string* type = TextIn(*t, ServerObjectDocument::KEY_OBJECT_TYPE);
        if (!type) continue;
        auto doc = DocumentFrom(*type, *t, m.key);
        if (!doc) continue;
        auto item = std::make_shared<CacheItem>();
        item->objectData = std::move(doc);
        item->createdTime = now;
        m_cachedObjects.Set(m.key, std::move(item));
    }
}

void ServerCache::SaveObjectsKeptFromCache(const OrderedMap<Document>& kept) {
    const std::int64_t now = TNCore::Utils::TimeUtils::GetEpochTimeMills();
    kept.ForEach([&](const std::string& key, const Document& doc) {
        if (!doc) return;
        doc->SetWriteToDisk(true);
        auto item = std::make_shared<CacheItem>();
        item->objectData = doc;
        item->createdTime = now;
        m_cachedObjects.Set(key, std::move(item));
    });
}

}  // namespace TNServer
