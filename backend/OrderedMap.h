#pragma once
// Text-keyed map that iterates in first-insertion order with constant-time lookups. Replacing a
// value keeps its place; removing leaves a hole that later insertions do not reuse, and holes are
// compacted once they outnumber live entries.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace TNServer {

template <class V>
class OrderedMap {
public:
    V* Find(const std::string& key) {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &*m_entries[it->second].value;
    }
    const V* Find(const std::string& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    bool Contains(const std::string& key) const { return m_index.count(key) != 0; }

    /// Stores under the key; an existing key keeps its place.
    V& Set(const std::string& key, V value) {
        auto it = m_index.find(key);
        if (it != m_index.end()) {
            m_entries[it->second].value = std::move(value);
            return *m_entries[it->second].value;
        }
        m_index.emplace(key, m_entries.size());
        m_entries.push_back(Entry{key, std::move(value)});
        return *m_entries.back().value;
    }

    bool Erase(const std::string& key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return false;
        m_entries[it->second].value.reset();
        m_index.erase(it);
        ++m_holes;
        if (m_holes > 16 && m_holes > m_index.size()) Compact();
        return true;
    }

    void Clear() {
        m_entries.clear();
        m_index.clear();
        m_holes = 0;
    }
    std::size_t Size() const { return m_index.size(); }
    bool Empty() const { return m_index.empty(); }

    /// Calls fn(key, value) in insertion order. fn must not change the map.
    template <class F>
    void ForEach(F&& fn) const {
        for (const Entry& e : m_entries) {
            if (e.value) fn(e.key, *e.value);
        }
    }
    /// Keys in insertion order (a snapshot, so callers may change the map while walking it).
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        keys.reserve(m_index.size());
        for (const Entry& e : m_entries) {
            if (e.value) keys.push_back(e.key);
        }
        return keys;
    }

private:
    struct Entry {
        std::string key;
        std::optional<V> value;
    };
    void Compact() {
        std::vector<Entry> kept;
        kept.reserve(m_index.size());
        for (Entry& e : m_entries) {
            if (e.value) kept.push_back(std::move(e));
        }
        m_entries = std::move(kept);
        for (std::size_t i = 0; i < m_entries.size(); ++i) m_index[m_entries[i].key] = i;
        m_holes = 0;
    }

    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;
    std::size_t m_holes = 0;
};

}  // namespace TNServer
