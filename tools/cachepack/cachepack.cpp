// The cache packer: builds the document cache that ships with the game, so a first start
// without a network already has the settings document and the level list.
//
//   cachepack ASSETS_DIR           writes Resources/Configs/pelto_cache.json and
//                                  Resources/Configs/pelto_cache_serialized.bytes
//   cachepack --check ASSETS_DIR   exits 1 when either file differs from what it would write
//
// Sources, under ASSETS_DIR/Resources: Configs/DefaultGameSettings.json (the settings
// document) and every .json file under Configs/Levels/ in name order (the level documents).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/Cache/PackagedCache.h"
#include "core/Utils/JsonSerializer.h"
#include "engine/io/Files.h"

namespace fs = std::filesystem;
using TNCore::Utils::JsonTable;
using TNServer::Cache::PackagedCache;

namespace {

// Adds the documents of one source file to the shared table. On failure it has already printed the
// file and the reason, so the caller only needs to exit.
bool Collect(const fs::path& file, JsonTable& documents) {
    auto text = Engine::Files::ReadAllText(file);
    if (!text) {
        std::fprintf(stderr, "cachepack: cannot read %s\n", file.c_str());
        return false;
    }
    const auto value = TNCore::Utils::JsonSerializer::JsonDecode(*text);
    std::string error;
    if (!PackagedCache::CollectDocuments(value, documents, error)) {
        std::fprintf(stderr, "cachepack: %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    return true;
}

// False when the file cannot be read, so --check treats a missing file as out of date. Otherwise
// size and bytes must match exactly.
bool Same(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    auto existing = Engine::Files::ReadAllBytes(file);
    return existing && *existing == bytes;
}

}  // namespace

// Exits with 0 on success, 1 when a source, the packing, the writing or the check fails, and 2 on
// wrong usage. Both outputs are built in memory before either is written, so a source that cannot
// be collected leaves the packaged files as they were.
int main(int argc, char** argv) {
    bool check = false;
    fs::path assets;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check")
            check = true;
        else if (assets.empty())
            assets = arg;
        else {
            // Reached by a second folder argument; --check may stand before or after the folder.
            std::fprintf(stderr, "usage: cachepack [--check] ASSETS_DIR\n");
            return 2;
        }
    }
    if (assets.empty()) {
        std::fprintf(stderr, "usage: cachepack [--check] ASSETS_DIR\n");
        return 2;
    }
    const fs::path resources = assets / "Resources";
    JsonTable documents;
    if (!Collect(resources / PackagedCache::SETTINGS_SOURCE, documents)) return 1;
    std::vector<fs::path> levels;
    std::error_code ec;
    const fs::path levelFolder = resources / PackagedCache::LEVEL_SOURCE_FOLDER;
    // With the error_code overload a missing folder gives false and no exception, so the cache is
    // then built from the settings alone.
    if (fs::is_directory(levelFolder, ec)) {
        for (auto it = fs::recursive_directory_iterator(levelFolder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file() && it->path().extension() == ".json")
                levels.push_back(it->path());
        }
    }
    // Directory iteration has no specified order. Sorting makes each run collect the levels in the
    // same sequence, so the byte comparison of --check does not depend on the file system.
    std::sort(levels.begin(), levels.end());
    for (const fs::path& level : levels) {
        if (!Collect(level, documents)) return 1;
    }

    // The final newline is part of the bytes that are written and also of those compared by
    // --check.
    const std::string json = PackagedCache::BuildJSON(documents) + "\n";
    const std::vector<std::uint8_t> jsonBytes(json.begin(), json.end());
    auto serialized = PackagedCache::BuildSerialized(documents);
    // Tested before the check and the write, so failed compression leaves both files untouched.
    if (!serialized) {
        std::fprintf(stderr, "cachepack: compression failed\n");
        return 1;
    }
    const fs::path jsonFile = resources / PackagedCache::JSON_FILE;
    const fs::path serializedFile = resources / PackagedCache::SERIALIZED_FILE;
    if (check) {
        // One stale file is enough to fail; the second is read only when the first matches.
        const bool fresh = Same(jsonFile, jsonBytes) && Same(serializedFile, *serialized);
        if (!fresh)
            std::fprintf(stderr, "cachepack: the packaged cache is out of date: run cachepack %s\n",
                         assets.c_str());
        return fresh ? 0 : 1;
    }
    // The serialised file is tried only after the JSON file was written.
    if (!Engine::Files::WriteAllBytes(jsonFile, jsonBytes) ||
        !Engine::Files::WriteAllBytes(serializedFile, *serialized)) {
        std::fprintf(stderr, "cachepack: cannot write the packaged cache\n");
        return 1;
    }
    std::printf("cachepack: %zu documents packaged\n", documents.Size());
    return 0;
}
