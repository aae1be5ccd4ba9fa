#pragma once
// The serialised root of the document cache as read back from bytes, before anything of it is
// restored: the class name check and the three sections of (key, record class, body) entries.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/Utils/JsonValue.h"

namespace TNServer::Cache {

struct CacheRootEntry {
    std::string key;
    std::string className;
    TNCore::Utils::JsonValue body;
};

struct DecodedCacheRoot {
    /// The bytes hold a sound root of another class; its sections are not read.
    bool otherClass = false;
    std::vector<CacheRootEntry> cacheObjects;
    std::vector<CacheRootEntry> cacheRequests;
    std::vector<CacheRootEntry> localCache;
};

/// Reads the whole root whose class is `rootClass` from the start of `content` (bytes after it
/// are ignored). False when the bytes do not hold a readable root; `root` is then partial and
/// must not be used.
bool DecodeCacheRoot(std::span<const std::uint8_t> content, const std::string& rootClass,
                     DecodedCacheRoot& root);

}  // namespace TNServer::Cache
