/*
 * Gathers documents from decoded sources into one table keyed by document id, then encodes that
 * table as JSON or as a compressed object graph. CollectDocuments adds to the table it is given,
 * so several sources can be merged by repeated calls before either build method runs. Both outputs
 * use the names and shapes that ServerCache restores from.
 */
#include "backend/Cache/PackagedCache.h"

#include "backend/Cache/ObjectGraphSerializer.h"
#include "backend/Cache/PrefixedGZip.h"
#include "backend/ServerCache.h"
#include "core/Utils/JsonSerializer.h"

namespace TNServer::Cache {

using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

namespace {
bool AddOne(const JsonValue& value, const std::string& where, JsonTable& documents,
            std::string& error) {
    const JsonTable* doc = value.GetTable();
    const JsonValue* type = doc ? doc->Find("object_type") : nullptr;
    const JsonValue* id = doc ? doc->Find("object_id") : nullptr;
    if (!type || !type->GetString() || type->GetString()->empty() || !id || !id->GetString() ||
        id->GetString()->empty()) {
        error = where + ": a document needs the texts \"object_type\" and \"object_id\"";
        return false;
    }
    // Ids must be unique across everything already collected, not just within this source;
    // otherwise a later document would silently replace an earlier one.
    if (documents.Contains(*id->GetString())) {
        error = where + ": document id '" + *id->GetString() + "' appears twice";
        return false;
    }
    documents.Set(*id->GetString(), value);
    return true;
}
}  // namespace

// An empty list or table succeeds and adds nothing. On failure, documents added before the bad one
// remain in the table.
bool PackagedCache::CollectDocuments(const JsonValue& source, JsonTable& documents,
                                     std::string& error) {
    if (const TNCore::Utils::JsonList* list = source.GetList()) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (!AddOne((*list)[i], "[" + std::to_string(i) + "]", documents, error)) return false;
        }
        return true;
    }
    const JsonTable* table = source.GetTable();
    if (!table) {
        error = "expected a document, a list of documents or a table of documents";
        return false;
    }
    // This key decides between one document and a table of them. In the second case the outer key
    // only labels errors; the document is stored under its own "object_id".
    if (table->Contains("object_type")) return AddOne(source, "document", documents, error);
    for (const auto& m : *table) {
        if (!AddOne(m.value, m.key, documents, error)) return false;
    }
    return true;
}

std::string PackagedCache::BuildJSON(const JsonTable& documents) {
    JsonTable root;
    root.Set("cached_objects", JsonValue(documents));
    return TNCore::Utils::JsonSerializer::JsonEncode(JsonValue(std::move(root))).value_or("{}");
}

std::optional<std::vector<std::uint8_t>> PackagedCache::BuildSerialized(
    const JsonTable& documents) {
    GraphWriter w;
    w.WriteHeader(ServerCache::ROOT_CLASS);
    w.WriteTableHeader(3);
    w.WriteString("cacheObjects");
    // The count precedes the entries, so it takes a pass of its own. Both loops must skip the same
    // documents: with three documents, one untyped, the header says 2 and two entries follow.
    std::uint32_t count = 0;
    for (const auto& m : documents) {
        const JsonValue* type = m.value.Find("object_type");
        if (type && type->GetString()) ++count;
    }
    w.WriteTableHeader(count);
    for (const auto& m : documents) {
        const JsonValue* type = m.value.Find("object_type");
        if (!type || !type->GetString()) continue;
        w.WriteString(m.key);
        w.WriteRecordHeader(*type->GetString());
        JsonTable body;
        body.Set("fields", m.value);
        body.Set("is_temp", JsonValue(false));
        w.WriteValue(JsonValue(std::move(body)));
    }
    // The empty sections are still written because the root header announced three.
    w.WriteString("cacheRequests");
    w.WriteTableHeader(0);
    w.WriteString("localCache");
    w.WriteTableHeader(0);
    return PrefixedGZip::Pack(w.Buffer());
}

}  // namespace TNServer::Cache
