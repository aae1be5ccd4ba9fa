/*
 * Turns the backend's resources table into ordered ids plus documents, and reads those documents
 * back through the shared cache. Parse brings the table into one form, builds the documents with
 * the factory, hands them to the cache and keeps the returned items as references of its own.
 * Document reads go through Resolve, which prefers the cache's copy and falls back on that
 * reference. Answers can also be made from cached documents, from documents added by code, or from
 * the id lists that GenerateHashTable writes and LoadFromHashtable reads. m_order keeps repeated
 * ids and ids without a document, while m_hitOrder and m_helperOrder hold an id once.
 */
#include "backend/ResponseObjectHandler.h"

#include <array>

#include "backend/ServerCache.h"
#include "backend/ServerObjectFactory.h"

namespace TNServer {

using TNCore::Utils::JsonList;
using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

namespace {
constexpr std::array<const char*, 5> STANDARD_KEYS = {"hits", "order", "helper_objects",
                                                      "creation_key", "extra_data"};

bool IsStandardKey(const std::string& key) {
    for (const char* k : STANDARD_KEYS) {
        if (key == k) return true;
    }
    return false;
}

// Brings a short or mixed answer into the {"hits", "order", "helper_objects", ...} form.
RecordResult Normalise(JsonTable& t) {
    // A table of up to three keys that has both parts is taken as it stands. The type checks below
    // are then skipped, so Parse tests "hits" and "order" itself.
    const bool standard = t.Size() <= 3 && t.Contains("hits") && t.Contains("order");
    if (standard) return RecordResult::Ok();
    // Filling in the missing parts first lets the code below dereference Find for these three keys
    // without a null test.
    if (!t.Contains("hits")) t.Set("hits", JsonValue(JsonTable()));
    if (!t.Contains("order")) t.Set("order", JsonValue(JsonList()));
    if (!t.Contains("helper_objects")) t.Set("helper_objects", JsonValue(JsonTable()));
    if (!t.Find("hits")->GetTable())
        return RecordResult::Error("hits", "expected a table of documents");
    // Short form: {"object_id": "p1", "p1": {...}} becomes hits {"p1": {...}} and order ["p1"].
    // The "object_id" entry itself then moves to the helpers as plain text, which Parse skips
    // because it is not a table.
    if (const JsonValue* oid = t.Find("object_id"); oid && oid->GetString()) {
        const std::string x = *oid->GetString();
        if (t.Find("hits")->GetTable()->Contains(x))
            return RecordResult::Error("resources." + x, "short-form id is already a hit");
        const JsonValue* value = t.Find(x);
        // Copied before the erase, because value points into t. An id with no entry of its own
        // gets an empty value, so it stays in the order without a document.
        JsonValue moved = value ? *value : JsonValue();
        t.Erase(x);
        t.Find("hits")->GetTable()->Set(x, std::move(moved));
        JsonValue& order = *t.Find("order");
        if (order.IsAbsent()) order = JsonValue(JsonList());
        if (!order.GetList()) return RecordResult::Error("order", "expected a list of ids");
        order.GetList()->push_back(JsonValue(x));
    }
    // The keys are gathered first because the second loop erases from t, which must not happen
    // while iterating over it.
    std::vector<std::string> extra;
    for (const auto& m : t) {
        if (!IsStandardKey(m.key)) extra.push_back(m.key);
    }
    for (const std::string& key : extra) {
        JsonValue value = *t.Find(key);
        t.Erase(key);
        JsonValue& helpersValue = *t.Find("helper_objects");
        if (helpersValue.IsAbsent()) helpersValue = JsonValue(JsonTable());
        JsonTable* h = helpersValue.GetTable();
        if (!h) return RecordResult::Error("helper_objects", "expected a table of documents");
        if (h->Contains(key))
            return RecordResult::Error("resources." + key, "key is already a helper object");
        h->Set(key, std::move(value));
    }
    return RecordResult::Ok();
}

const std::string* TextOf(const JsonTable& t, const char* key) {
    const JsonValue* v = t.Find(key);
    return v ? v->GetString() : nullptr;
}
}  // namespace

ResponseObjectHandler::ResponseObjectHandler(ServerCache* cache) : m_cache(cache) {}

// Parse hands documents to the cache as it goes. When it fails part-way the caller gets null, but
// the documents read before the failure have already been passed to SetObject.
std::shared_ptr<ResponseObjectHandler> ResponseObjectHandler::FromResources(
    const JsonTable& resources, ServerCache& cache, RecordResult* error) {
    auto answer = std::make_shared<ResponseObjectHandler>(&cache);
    answer->m_creationTime = cache.ServerNow();
    RecordResult result = answer->Parse(resources);
    if (!result) {
        if (error) *error = result;
        return nullptr;
    }
    return answer;
}

RecordResult ResponseObjectHandler::Parse(JsonTable t) {
    if (RecordResult r = Normalise(t); !r) return r;
    if (const JsonValue* key = t.Find("creation_key"); key && !key->IsAbsent()) {
        if (!key->GetString()) return RecordResult::Error("creation_key", "expected text");
        m_creationKey = *key->GetString();
    }
    // Hits.
    const JsonValue* hitsValue = t.Find("hits");
    const JsonTable* hits = hitsValue ? hitsValue->GetTable() : nullptr;
    if (!hits) return RecordResult::Error("hits", "expected a table of documents");
    std::vector<std::string> order;
    const JsonValue* orderValue = t.Find("order");
    // An order that is present but has no value falls back on the keys of hits, in table order; an
    // empty list is kept and gives no hits.
    if (!orderValue || orderValue->IsAbsent()) {
        for (const auto& m : *hits) order.push_back(m.key);
    } else if (const JsonList* list = orderValue->GetList()) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string* id = (*list)[i].GetString();
            if (!id)
                return RecordResult::Error("order[" + std::to_string(i) + "]",
                                           "expected an id text");
            order.push_back(*id);
        }
    } else {
        return RecordResult::Error("order", "expected a list of ids");
    }
    for (const std::string& id : order) {
        // Each listed id is recorded, even when its document is skipped below. With order ["a",
        // "b", "a"], a readable "a" and no table for "b", m_order has 3 entries and m_hitOrder
        // just "a", so GetNumHits gives 3 and GetNumHitIDs 1.
        m_order.push_back(id);
        const JsonValue* entry = hits->Find(id);
        const JsonTable* table = entry ? entry->GetTable() : nullptr;
        if (!table) continue;  // stays in the order without a document
        const std::string* type = TextOf(*table, ServerObjectDocument::KEY_OBJECT_TYPE);
        auto doc = ServerObjectFactory::CreateInstance(type ? std::optional<std::string>(*type)
                                                            : std::nullopt);
        // A type the factory cannot build is skipped, whereas a document that fails to parse
        // rejects the whole answer.
        if (!doc) continue;
        if (RecordResult r = doc->ParseResponse(*table, true); !r) return r.Nested("hits." + id);
        if (m_hitIds.insert(id).second) m_hitOrder.push_back(id);
        m_cacheFallback[id] = m_cache->SetObject(id, doc);
    }
    // Helpers.
    if (const JsonValue* helpersValue = t.Find("helper_objects");
        helpersValue && !helpersValue->IsAbsent()) {
        const JsonTable* helpers = helpersValue->GetTable();
        if (!helpers) return RecordResult::Error("helper_objects", "expected a table of documents");
        for (const auto& m : *helpers) {
            const JsonTable* source = m.value.GetTable();
            // Entries that are not tables are passed over without an error, among them the
            // "object_id" text that Normalise moves here.
            if (!source) continue;
            JsonTable table = *source;
            if (m.key == "settings") {
                // The settings arrive as the settings document.
                table.Set(ServerObjectDocument::KEY_OBJECT_TYPE, JsonValue("game"));
                table.Set(ServerObjectDocument::KEY_OBJECT_ID, JsonValue("settings"));
            }
            const std::string* type = TextOf(table, ServerObjectDocument::KEY_OBJECT_TYPE);
            auto doc = ServerObjectFactory::CreateInstance(type ? std::optional<std::string>(*type)
                                                                : std::nullopt);
            if (!doc) continue;
            if (RecordResult r = doc->ParseResponse(table, true); !r)
                return r.Nested("helper_objects." + m.key);
            AddHelperId(m.key, m_cache->SetObject(m.key, doc));
        }
    }
    // Extra data.
    if (const JsonValue* extra = t.Find("extra_data"); extra && extra->GetTable()) {
        if (const std::string* key = TextOf(*extra->GetTable(), "creation_key"))
            m_creationKey = *key;
    }
    return RecordResult::Ok();
}

// Keeps the cache's items, not the documents passed in. Where the cache has none, the reference is
// null and a read gives none until the cache holds that id.
std::shared_ptr<ResponseObjectHandler> ResponseObjectHandler::FromCache(
    const std::vector<Document>& hits, const std::vector<Document>& helpers, ServerCache& cache,
    std::int64_t creationTime) {
    auto answer = std::make_shared<ResponseObjectHandler>(&cache);
    answer->m_creationTime = creationTime;
    for (const Document& d : hits) {
        if (!d || !d->objectID) continue;
        answer->m_order.push_back(*d->objectID);
        answer->AddHitId(*d->objectID, cache.GetObject(d->objectID));
    }
    for (const Document& d : helpers) {
        if (d && d->objectID) answer->AddHelperId(*d->objectID, cache.GetObject(d->objectID));
    }
    return answer;
}

void ResponseObjectHandler::AddHit(Document document) {
    if (!document) return;
    // A document built by code may have no id yet: it still needs a key of its own here.
    const std::string id = document->objectID.value_or("#hit" + std::to_string(m_order.size()));
    m_order.push_back(id);
    auto item = std::make_shared<CacheItem>();
    item->objectData = std::move(document);
    AddHitId(id, std::move(item));
}

// The number in a made-up id is the helper count so far, so two helpers without ids added to an
// empty answer become "#helper0" and "#helper1".
void ResponseObjectHandler::AddHelperObject(Document document) {
    if (!document) return;
    const std::string id =
        document->objectID.value_or("#helper" + std::to_string(m_helperOrder.size()));
    auto item = std::make_shared<CacheItem>();
    item->objectData = std::move(document);
    AddHelperId(id, std::move(item));
}

// Leaves m_order to the callers. A repeated id keeps its first place in m_hitOrder but takes the
// newer item; an id that is both hit and helper shares one m_cacheFallback entry, so the item
// added last counts for both.
void ResponseObjectHandler::AddHitId(const std::string& id, std::shared_ptr<CacheItem> item) {
    if (m_hitIds.insert(id).second) m_hitOrder.push_back(id);
    m_cacheFallback[id] = std::move(item);
}

void ResponseObjectHandler::AddHelperId(const std::string& id, std::shared_ptr<CacheItem> item) {
    if (m_helperIds.insert(id).second) m_helperOrder.push_back(id);
    m_cacheFallback[id] = std::move(item);
}

ResponseObjectHandler::Document ResponseObjectHandler::Resolve(const std::string& id) const {
    Document doc;
    if (auto item = m_cache ? m_cache->GetObject(id) : nullptr) doc = item->objectData;
    // Also reached when the cache has an item without a document. The answer's own reference keeps
    // the document alive after the cache lets go of its item.
    if (!doc) {
        auto it = m_cacheFallback.find(id);
        if (it != m_cacheFallback.end() && it->second) doc = it->second->objectData;
    }
    // Populates on first read a document that still has unparsed response data. The result is
    // ignored, so a document that fails here is still returned.
    if (doc && !doc->IsPopulated() && doc->GetResponseData())
        (void)doc->Populate();  // pending parse
    return doc;
}

// The membership test comes first, so an id that the cache holds for some other answer gives none
// here.
ResponseObjectHandler::Document ResponseObjectHandler::GetHit(const std::string& id) const {
    return m_hitIds.count(id) ? Resolve(id) : nullptr;
}

// Indexes m_order, so positions do not shift when a document is missing: with ["a", "b"] and no
// document for "a", index 0 gives none and index 1 gives "b".
ResponseObjectHandler::Document ResponseObjectHandler::GetHitFromIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_order.size())) return nullptr;
    return GetHit(m_order[static_cast<std::size_t>(index)]);
}

ResponseObjectHandler::Document ResponseObjectHandler::GetHelperObject(
    const std::string& id) const {
    return m_helperIds.count(id) ? Resolve(id) : nullptr;
}

bool ResponseObjectHandler::IsCachedAs(const std::string& id,
                                       bool (*test)(const ServerObjectDocument&)) const {
    if (!m_cache) {
        // An answer bound to no cache judges by its own references.
        auto it = m_cacheFallback.find(id);
        return it != m_cacheFallback.end() && it->second && it->second->objectData &&
               test(*it->second->objectData);
    }
    // With a cache bound, m_cacheFallback is not consulted, so the typed helper lookups pass over
    // a helper the cache no longer holds.
    auto item = m_cache->GetObject(id);
    return item && item->objectData && test(*item->objectData);
}

std::optional<std::string> ResponseObjectHandler::GetObjectId() const {
    if (m_order.empty()) return std::nullopt;
    return m_order.front();
}

// Shares the cache's important mark with SetImportant, so the later of the two calls decides it,
// while m_writeToDisk and m_important keep their own values.
void ResponseObjectHandler::SetWriteToDisk(bool flag) {
    m_writeToDisk = flag;
    SetObjectsAsImportant(flag);
}

void ResponseObjectHandler::SetImportant(bool flag) {
    m_important = flag;
    SetObjectsAsImportant(flag);
}

void ResponseObjectHandler::SetObjectsAsImportant(bool flag) {
    if (!m_cache) return;
    for (const std::string& id : m_hitOrder) m_cache->SetCacheItemImportant(id, flag);
    for (const std::string& id : m_helperOrder) m_cache->SetCacheItemImportant(id, flag);
}

void ResponseObjectHandler::UpdateFromCacheFallback() {
    if (!m_cache) return;
    auto refresh = [this](const std::string& id) {
        // An id the cache does not hold keeps its old reference, so refreshing does not lose a
        // document.
        if (auto item = m_cache->GetObject(id)) m_cacheFallback[id] = item;
    };
    for (const std::string& id : m_hitOrder) refresh(id);
    for (const std::string& id : m_helperOrder) refresh(id);
}

void ResponseObjectHandler::StuffCache() {
    if (!m_cache) return;
    for (const auto* list : {&m_hitOrder, &m_helperOrder}) {
        for (const std::string& id : *list) {
            auto it = m_cacheFallback.find(id);
            if (it == m_cacheFallback.end() || !it->second || !it->second->objectData) continue;
            it->second->objectData->SetWriteToDisk(true);
            m_cache->SetObject(id, it->second->objectData);
        }
    }
}

// Writes ids but no documents, so reading the answer back depends on the cache holding them; hence
// the marking for disk below.
JsonTable ResponseObjectHandler::GenerateHashTable() {
    auto ids = [](const std::vector<std::string>& list) {
        JsonList out;
        for (const auto& id : list) out.emplace_back(id);
        return out;
    };
    JsonTable t;
    t.Set("creation_time", JsonValue(m_creationTime));
    t.Set("creation_key", m_creationKey ? JsonValue(*m_creationKey) : JsonValue());
    t.Set("order", JsonValue(ids(m_order)));
    t.Set("hit_ids", JsonValue(ids(m_hitOrder)));
    t.Set("helper_object_ids", JsonValue(ids(m_helperOrder)));
    if (m_cache) {
        for (const auto* list : {&m_hitOrder, &m_helperOrder}) {
            for (const std::string& id : *list) {
                if (auto item = m_cache->GetObject(id); item && item->objectData)
                    item->objectData->SetWriteToDisk(true);
            }
        }
    }
    return t;
}

// Appends to the lists instead of replacing them, so it belongs on a newly built answer. List
// entries that are not text are skipped without an error.
void ResponseObjectHandler::LoadFromHashtable(const JsonTable& table) {
    if (const JsonValue* v = table.Find("creation_time")) {
        if (const auto* l = v->GetLong())
            m_creationTime = *l;
        else if (const auto* i = v->GetInt())
            m_creationTime = *i;
    }
    if (const std::string* key = TextOf(table, "creation_key")) m_creationKey = *key;
    auto each = [&](const char* key, auto&& fn) {
        const JsonValue* v = table.Find(key);
        const JsonList* list = v ? v->GetList() : nullptr;
        if (!list) return;
        for (const JsonValue& e : *list) {
            if (const std::string* s = e.GetString()) fn(*s);
        }
    };
    each("order", [&](const std::string& id) { m_order.push_back(id); });
    // An id not in the cache is still listed, with a null reference, and resolves once the cache
    // gets it.
    each("hit_ids",
         [&](const std::string& id) { AddHitId(id, m_cache ? m_cache->GetObject(id) : nullptr); });
    each("helper_object_ids", [&](const std::string& id) {
        AddHelperId(id, m_cache ? m_cache->GetObject(id) : nullptr);
    });
}

std::string ResponseObjectHandler::ToString() const {
    return "\n\t\t\t\tm_creationTime " + std::to_string(m_creationTime) +
           "\n\t\t\t\tm_creationKey " + m_creationKey.value_or("") + "\n\t\t\t\tm_hitObjectIDs " +
           std::to_string(m_hitOrder.size()) + "\n\t\t\t\tm_helperObjectIDs " +
           std::to_string(m_helperOrder.size()) + "\n\t\t\t";
}

}  // namespace TNServer
