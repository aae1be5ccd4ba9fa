/*
 * Keeps one owner per value key: the first bucket to add a key holds it until Clear.
 */
#include "core/SaveData/ValueKeyMap.h"

#include "core/SaveData/BucketBase.h"
#include "engine/io/Log.h"

namespace TNCore::SaveData {

bool ValueKeyMap::Add(std::string_view valueKey, BucketBase* bucket) {
    auto [it, inserted] = m_map.emplace(std::string(valueKey), bucket);
    // A bucket adding its own key again also gets false, but without the error.
    if (!inserted && it->second != bucket) {
        Engine::Log::Error("save value key '" + std::string(valueKey) + "' of bucket '" +
                           bucket->GetBucketKey() + "' is already owned by bucket '" +
                           it->second->GetBucketKey() +
                           "': it stays there; give each value key to one bucket only");
    }
    return inserted;
}

BucketBase* ValueKeyMap::Find(std::string_view valueKey) const {
    // The transparent hash and comparison allow lookup by string_view without building a
    // std::string.
    auto it = m_map.find(valueKey);
    return it == m_map.end() ? nullptr : it->second;
}

}  // namespace TNCore::SaveData
