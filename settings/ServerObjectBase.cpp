/*
 * Moves record members to and from JSON tables by walking the key table of the object's runtime
 * class. A parse either fills the members at once or keeps the table for Populate, which
 * write-back runs before it reads the members. Because typeid(*this) names the most derived class,
 * this one base serves each record class without code of its own. Both directions stop at the
 * first field that fails and return its error with the key put in front.
 */
#include "settings/ServerObjectBase.h"

namespace TNServer {

using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

bool ServerObjectBase::IsNewer(const ServerObjectBase*) const {
    return true;
}

void ServerObjectBase::Initialise(const std::string&) {}

RecordResult ServerObjectBase::ParseResponePartial(const JsonTable&, bool) {
    return RecordResult::Ok();
}

Text ServerObjectBase::GetObjectID() const {
    return std::nullopt;
}

RecordResult ServerObjectBase::GetCacheDependecies() {
    return Populate();
}

// Not for use in a constructor: there typeid and the virtual call see the class under
// construction, not the final one.
void ServerObjectBase::EnsureMappings() {
    // The class is entered before its keys are added, so a class reaching itself through its
    // members finds its table present and is built once.
    if (ServerObjectMappings::CreateNewType(typeid(*this))) AddMappings();
}

RecordResult ServerObjectBase::ParseResponse(const JsonTable& table, bool populateNow) {
    m_responseData = table;
    if (!populateNow) return ParseResponePartial(*m_responseData, false);
    RecordResult result = ParseResponseInternal(*m_responseData, false);
    // Set only on success, so after a failed first parse Populate tries the kept table again.
    if (result) m_populated = true;
    return result;
}

RecordResult ServerObjectBase::ParseResponseInternal(const JsonTable& table, bool initEmptyArrays) {
    EnsureMappings();
    const auto* keyTable = ServerObjectMappings::GetTable(typeid(*this));
    if (!keyTable) return RecordResult::Ok();
    for (const auto& [key, map] : *keyTable) {
        const JsonValue* value = table.Find(key);
        // A missing key or a null never clears a member.
        if (!value || value->IsAbsent()) continue;
        RecordResult result = map.field->Parse(*this, *value, initEmptyArrays);
        // Each level adds its own key: an error with an empty key becomes "projectileSpeed" here,
        // and the loop of the enclosing record turns that into "gameplaySettings.projectileSpeed".
        if (!result) return result.Nested(key);
    }
    return RecordResult::Ok();
}

RecordResult ServerObjectBase::ParseResponseForKeys(const JsonTable& table,
                                                    const std::vector<std::string>& keys,
                                                    bool initEmptyArrays) {
    EnsureMappings();
    for (const std::string& key : keys) {
        const IRecordField* field = ServerObjectMappings::GetValue(typeid(*this), key);
        // A key the class never registered is skipped, not reported as an error.
        if (!field) continue;
        const JsonValue* value = table.Find(key);
        if (!value || value->IsAbsent()) continue;
        RecordResult result = field->Parse(*this, *value, initEmptyArrays);
        if (!result) return result.Nested(key);
    }
    return RecordResult::Ok();
}

RecordResult ServerObjectBase::Populate() {
    // Ok also covers a record that was never given a table; IsPopulated stays false for it.
    if (m_populated || !m_responseData) return RecordResult::Ok();
    RecordResult result = ParseResponseInternal(*m_responseData, false);
    if (result) m_populated = true;
    return result;
}

RecordResult ServerObjectBase::GenerateHashTable(bool onlyUploadableFields, JsonTable& out) {
    out = JsonTable();
    return PopulateHashTable(out, onlyUploadableFields);
}

JsonTable ServerObjectBase::GenerateHashTable(bool onlyUploadableFields) {
    JsonTable table;
    (void)PopulateHashTable(table, onlyUploadableFields);
    return table;
}

RecordResult ServerObjectBase::PopulateHashTable(JsonTable& table, bool onlyUploadableFields) {
    // Must precede the loop, or a deferred record would write its defaults instead of the received
    // values.
    RecordResult populated = Populate();
    if (!populated) return populated;
    EnsureMappings();
    const auto* keyTable = ServerObjectMappings::GetTable(typeid(*this));
    if (!keyTable) return RecordResult::Ok();
    for (const auto& [key, map] : *keyTable) {
        // AddMapping's default is not uploadable, so a class that marks no key yields an empty
        // table here.
        if (onlyUploadableFields && !map.uploadable) continue;
        JsonValue value;
        RecordResult result = map.field->Write(*this, onlyUploadableFields, value);
        if (!result) return result.Nested(key);
        table.Set(key, std::move(value));
    }
    return RecordResult::Ok();
}

RecordResult ServerObjectBase::Clone(ServerObjectBase& source) {
    JsonTable table;
    RecordResult written = source.GenerateHashTable(false, table);
    if (!written) return written;
    // Keys are matched by name, and a member the source holds as none arrives absent, so this
    // record keeps its own value there.
    return ParseResponseInternal(table, true);
}

std::vector<std::string> ServerObjectBase::GetKeys() {
    EnsureMappings();
    return ServerObjectMappings::GetKeys(typeid(*this)).value_or(std::vector<std::string>{});
}

void ServerObjectBase::Print(std::string_view, int) {}

}  // namespace TNServer
