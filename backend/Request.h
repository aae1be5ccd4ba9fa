#pragma once
// One backend call as data: what a feature's request builder fills in and hands to the backend
// client's queue. The queue derives the request's key, its freshness and its sending from this.

#include <string>
#include <vector>

#include "core/Utils/JsonValue.h"
#include "settings/ServerObjectBase.h"

namespace TNServer {

class Request {
public:
    /// The request's own arguments, written by the options' UpdateArgs.
    struct RequestData {
        TNCore::Utils::JsonTable args;
    };

    std::string method = "GET";
    /// Path under the environment's base address ("games-settings").
    std::string endpoint;
    Text objectID;
    Text action;
    RequestData requestData;
    /// The answer's documents are kept in the document cache on disk.
    bool cacheToDisk = false;
    /// Ids of cached documents that can answer the request without sending it.
    std::vector<std::string> cacheObjectIDs;
};

}  // namespace TNServer
