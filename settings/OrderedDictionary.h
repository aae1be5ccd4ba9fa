#pragma once
// Text-keyed dictionary of a record member. Keeps insertion order so that a record writes back
// as the same text every time; setting an existing key replaces its value in place.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TNServer {

template <class V>
class OrderedDictionary {
public:
    using Entry = std::pair<std::string, V>;

    /// The value held under the key, or nullptr.
    V* Find(std::string_view key) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [&](const Entry& e) { return e.first == key; });
        return it == m_entries.end() ? nullptr : &it->second;
    }
    const V* Find(std::string_view key) const {
        return const_cast<OrderedDictionary*>(this)->Find(key);
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    /// Stores the value under the key, replacing a value already held there.
    V& Set(std::string_view key, V value) {
        if (V* held = Find(key)) {
            *held = std::move(value);
            return *held;
        }
        m_entries.emplace_back(std::string(key), std::move(value));
        return m_entries.back().second;
    }

    std::size_t Size() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    typename std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return m_entries.end(); }
    typename std::vector<Entry>::iterator begin() { return m_entries.begin(); }
    typename std::vector<Entry>::iterator end() { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};

}  // namespace TNServer
