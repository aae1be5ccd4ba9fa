#pragma once
// The copies of the document cache packaged with the game: "Configs/pelto_cache" (JSON) and
// "Configs/pelto_cache_serialized" (the disk layout), built from the game's document assets by
// the cache packer (tools/cachepack) and loaded on a first start.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Utils/JsonValue.h"

namespace TNServer::Cache {

class PackagedCache {
public:
    /// Where the documents come from, under the assets' Resources folder: the settings document
    /// and every JSON file under the level folder, in name order.
    static constexpr const char* SETTINGS_SOURCE = "Configs/DefaultGameSettings.json";
    static constexpr const char* LEVEL_SOURCE_FOLDER = "Configs/Levels";
    static constexpr const char* JSON_FILE = "Configs/pelto_cache.json";
    static constexpr const char* SERIALIZED_FILE = "Configs/pelto_cache_serialized.bytes";

    /// Adds the documents of one decoded source: a document table (with "object_type" and
    /// "object_id"), a list of them, or a table of them by id. False, with the reason, when the
    /// source holds something else or a document lacks its type or id.
    static bool CollectDocuments(const TNCore::Utils::JsonValue& source,
                                 TNCore::Utils::JsonTable& documents, std::string& error);
    /// {"cached_objects": documents} as JSON text.
    static std::string BuildJSON(const TNCore::Utils::JsonTable& documents);
    /// The same documents in the disk copy's layout (prefixed gzip of the serialised root);
    /// none when compression fails.
    static std::optional<std::vector<std::uint8_t>> BuildSerialized(
        const TNCore::Utils::JsonTable& documents);
};

}  // namespace TNServer::Cache
