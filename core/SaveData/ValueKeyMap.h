#pragma once
// The save store's map from value key to the bucket that owns it. Buckets fill it in their
// AddKeys; a key can be owned by one bucket only.

#include <string>
#include <string_view>
#include <unordered_map>

namespace TNCore::SaveData {

class BucketBase;

class ValueKeyMap {
public:
    /// Registers the key for the bucket. A key that another bucket already owns is refused and
    /// logged (a configuration error): the first owner keeps it. True when registered.
    bool Add(std::string_view valueKey, BucketBase* bucket);
    /// The owning bucket, or nullptr.
    BucketBase* Find(std::string_view valueKey) const;
    std::size_t Size() const { return m_map.size(); }
    void Clear() { m_map.clear(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, BucketBase*, Hash, std::equal_to<>> m_map;
};

}  // namespace TNCore::SaveData
