// libFuzzer entry of the cache file reader: the input is a whole cache file (length prefix and
// gzip member) when its first byte is even, else the serialised root that the member holds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "backend/Cache/CacheRoot.h"
#include "backend/Cache/PrefixedGZip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> input(data + 1, size - 1);
    TNServer::Cache::DecodedCacheRoot root;
    if (data[0] % 2 == 0) {
        auto content = TNServer::Cache::PrefixedGZip::Unpack(input);
        if (content)
            (void)TNServer::Cache::DecodeCacheRoot(*content, "TNServer.ServerCache.CacheSerializer",
                                                   root);
    } else {
        (void)TNServer::Cache::DecodeCacheRoot(input, "TNServer.ServerCache.CacheSerializer", root);
    }
    return 0;
}
