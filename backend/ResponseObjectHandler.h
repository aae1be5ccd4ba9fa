#pragma once
// The answer handed to a request's finished and cache callbacks: its hit documents (by object
// id, in answer order) and its helper documents, with typed look-ups.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/ServerObjectDocument.h"

namespace TNServer {

class ResponseObjectHandler {
public:
    using Document = std::shared_ptr<ServerObjectDocument>;

    void AddHit(Document document) { m_hits.push_back(std::move(document)); }
    void AddHelperObject(Document document) { m_helpers.push_back(std::move(document)); }

    std::int32_t GetNumHits() const { return static_cast<std::int32_t>(m_hits.size()); }

    /// The hit with this object id when its class is T or derived from T; none otherwise.
    template <class T>
    std::shared_ptr<T> GetHit(std::string_view objectId) const {
        for (const Document& hit : m_hits) {
            if (hit && hit->objectID && *hit->objectID == objectId) {
                return std::dynamic_pointer_cast<T>(hit);
            }
        }
        return nullptr;
    }
    /// The first helper document whose class is T or derived from T; none when there is none.
    template <class T>
    std::shared_ptr<T> GetHelperObject() const {
        for (const Document& helper : m_helpers) {
            if (auto typed = std::dynamic_pointer_cast<T>(helper)) return typed;
        }
        return nullptr;
    }

private:
    std::vector<Document> m_hits;
    std::vector<Document> m_helpers;
};

}  // namespace TNServer
