/*
 * Writes the listing options into a request's argument table, where the first value set under a
 * key wins.
 */
#include "backend/Requests/BaseOptions.h"

#include "engine/io/Log.h"

namespace TNServer::Requests {

namespace {
void Add(TNCore::Utils::JsonTable& args, const char* key, TNCore::Utils::JsonValue value) {
    if (args.Contains(key)) {
        Engine::Log::Error(std::string("request argument '") + key +
                           "' was set before the options wrote theirs; the earlier value is kept");
        return;
    }
    args.Set(key, std::move(value));
}
}  // namespace

void BaseOptions::UpdateArgs(TNCore::Utils::JsonTable& args) const {
    Add(args, "limit", limit);
    if (sortBy) Add(args, "sort_by", *sortBy);
    // The default -1 leaves the key out while 0 is written; untouched options therefore yield just
    // limit 1000 and sort_by "new".
    if (hitsSize >= 0) Add(args, "hits_size", hitsSize);
    if (orderSize >= 0) Add(args, "order_size", orderSize);
    if (queryText) Add(args, "query_text", *queryText);
    if (filterBy) Add(args, "filter_by", *filterBy);
}

}  // namespace TNServer::Requests
