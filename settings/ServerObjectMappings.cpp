/*
 * Keeps one ordered key list per record class in a process-wide map and looks fields up by class
 * and key. CreateNewType has to come before AddMapping, which ignores a class without an entry.
 * Adding a key also has its field build the tables of other classes, so the registry can be
 * re-entered while the first class is still being filled.
 */
#include "settings/ServerObjectMappings.h"

#include <algorithm>
#include <unordered_map>

namespace TNServer {

namespace {

// Function-local so that records built from static initialisers find the registry ready.
std::unordered_map<std::type_index, ServerObjectMappings::KeyTable>& Map() {
    static std::unordered_map<std::type_index, ServerObjectMappings::KeyTable> s_map;
    return s_map;
}

const ServerObjectMappings::MapObject* FindKey(std::type_index recordClass,
                                               std::string_view serverKey) {
    // The result points into the table's vector, so it holds only until another key is added to
    // that class.
    const auto* table = ServerObjectMappings::GetTable(recordClass);
    if (!table) return nullptr;
    auto it = std::find_if(table->begin(), table->end(),
                           [&](const auto& entry) { return entry.first == serverKey; });
    return it == table->end() ? nullptr : &it->second;
}

}  // namespace

bool ServerObjectMappings::CreateNewType(std::type_index recordClass) {
    // An existing table is left untouched and gives false, which is how EnsureMappings runs
    // AddMappings once per class.
    return Map().try_emplace(recordClass).second;
}

void ServerObjectMappings::AddMapping(std::type_index recordClass, std::string_view serverKey,
                                      std::shared_ptr<const IRecordField> field, bool uploadable) {
    auto found = Map().find(recordClass);
    if (found == Map().end() || !field) return;
    KeyTable& table = found->second;
    // A derived class that repeats a key its base registered first, such as "object_id", does not
    // replace the base's field.
    const bool known = std::any_of(table.begin(), table.end(),
                                   [&](const auto& entry) { return entry.first == serverKey; });
    if (!known) table.emplace_back(std::string(serverKey), MapObject{field, uploadable});
    // `table` may move while other classes are added to the map; it is not touched below.
    field->BuildReachableTables();
}

const IRecordField* ServerObjectMappings::GetValue(std::type_index recordClass,
                                                   std::string_view serverKey) {
    const MapObject* entry = FindKey(recordClass, serverKey);
    return entry ? entry->field.get() : nullptr;
}

bool ServerObjectMappings::GetUploadable(std::type_index recordClass, std::string_view serverKey) {
    const MapObject* entry = FindKey(recordClass, serverKey);
    return entry && entry->uploadable;
}

std::optional<std::vector<std::string>> ServerObjectMappings::GetKeys(std::type_index recordClass) {
    const KeyTable* table = GetTable(recordClass);
    // None means no table yet; a class with a table but no keys gives an empty list.
    if (!table) return std::nullopt;
    std::vector<std::string> keys;
    keys.reserve(table->size());
    for (const auto& entry : *table) keys.push_back(entry.first);
    return keys;
}

const ServerObjectMappings::KeyTable* ServerObjectMappings::GetTable(std::type_index recordClass) {
    auto found = Map().find(recordClass);
    // Adding other classes leaves this pointer valid, since unordered_map does not move its
    // elements when it grows.
    return found == Map().end() ? nullptr : &found->second;
}

}  // namespace TNServer
