#pragma once
// The arguments of one request, with the defaults every listing request starts from.

#include <cstdint>

#include "core/Utils/JsonValue.h"
#include "settings/ServerObjectBase.h"

namespace TNServer::Requests {

class BaseOptions {
public:
    virtual ~BaseOptions() = default;

    std::int32_t limit = 1000;
    std::int32_t hitsSize = -1;   // written when 0 or more
    std::int32_t orderSize = -1;  // written when 0 or more
    Text sortBy = std::string("new");
    Text filterBy;
    Text queryText;
    /// Milliseconds a cached answer counts as fresh.
    std::int32_t cacheTimeOut = 0;
    Text requestGroupId;
    bool ditchRequestIfCanceled = false;

    /// Adds the arguments to the request's table, in a fixed order; a key already in the table
    /// keeps its value (a caller that set it first made a mistake, which is logged).
    virtual void UpdateArgs(TNCore::Utils::JsonTable& args) const;
};

}  // namespace TNServer::Requests
