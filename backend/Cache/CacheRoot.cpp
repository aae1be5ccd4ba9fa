/*
 * Decodes a cache root in one forward pass over a GraphReader: the header, a table of sections,
 * then a key, a record header and a body per entry. The section name picks the vector its entries
 * go to, and the first failed read ends the decode.
 */
#include "backend/Cache/CacheRoot.h"

#include "backend/Cache/ObjectGraphSerializer.h"

namespace TNServer::Cache {

bool DecodeCacheRoot(std::span<const std::uint8_t> content, const std::string& rootClass,
                     DecodedCacheRoot& root) {
    GraphReader reader(content);
    std::string found;
    if (!reader.ReadHeader(found)) return false;
    // This counts as success, so a caller must test the flag before it uses the sections.
    if (found != rootClass) {
        root.otherClass = true;
        return true;
    }
    std::uint32_t sections = 0;
    if (!reader.ReadTableHeader(sections)) return false;
    for (std::uint32_t s = 0; s < sections; ++s) {
        std::string name;
        std::uint32_t count = 0;
        if (!reader.ReadString(name) || !reader.ReadTableHeader(count)) return false;
        std::vector<CacheRootEntry>* target = name == "cacheObjects"    ? &root.cacheObjects
                                              : name == "cacheRequests" ? &root.cacheRequests
                                              : name == "localCache"    ? &root.localCache
                                                                        : nullptr;
        // Entries of an unknown section are decoded too and then dropped, since only reading them
        // moves the reader on to the next section.
        for (std::uint32_t i = 0; i < count; ++i) {
            CacheRootEntry e;
            if (!reader.ReadString(e.key) || !reader.ReadRecordHeader(e.className) ||
                !reader.ReadValue(e.body))
                return false;
            if (target) target->push_back(std::move(e));
        }
    }
    return true;
}

}  // namespace TNServer::Cache
