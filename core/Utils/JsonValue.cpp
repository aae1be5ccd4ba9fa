/*
 * Stores decoded JSON as tagged values and insertion-ordered tables. A table's members sit in one
 * vector, and Find, Set, operator[] and Erase all locate a key through IndexOf, which scans small
 * tables and builds a hash index for larger ones. That index holds views into the member keys, so
 * code that moves or removes members must drop it first. Values manage their union by hand: the
 * kind tag decides what is compared, copied or destroyed.
 */
#include "core/Utils/JsonValue.h"

#include <cstring>

namespace TNCore::Utils {

namespace {
// Below this size a linear scan beats hashing the key.
constexpr std::size_t INDEX_THRESHOLD = 16;
}  // namespace

JsonTable::JsonTable() = default;
JsonTable::~JsonTable() = default;
// The index is not copied: its views point at the other table's keys. The copy builds its own when
// a lookup needs one.
JsonTable::JsonTable(const JsonTable& other) : m_members(other.m_members) {}
JsonTable::JsonTable(JsonTable&& other) noexcept
    : m_members(std::move(other.m_members)), m_index(std::move(other.m_index)) {}
JsonTable::JsonTable(std::vector<JsonMember>&& uniqueMembers) noexcept
    : m_members(std::move(uniqueMembers)) {}

JsonTable& JsonTable::operator=(const JsonTable& other) {
    if (this != &other) {
        m_members = other.m_members;
        m_index.reset();
    }
    return *this;
}

// Moving the vector hands over its buffer, so the keys keep their addresses and the moved index
// stays valid.
JsonTable& JsonTable::operator=(JsonTable&& other) noexcept {
    if (this != &other) {
        m_members = std::move(other.m_members);
        m_index = std::move(other.m_index);
    }
    return *this;
}

// Returns the member's position or -1. With 15 members it scans; with 16 the first lookup builds
// the index, even through a const table.
std::ptrdiff_t JsonTable::IndexOf(std::string_view key) const {
    if (m_members.size() < INDEX_THRESHOLD) {
        for (std::size_t i = 0; i < m_members.size(); ++i) {
            if (m_members[i].key == key) {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        return -1;
    }
    if (!m_index) {
        m_index = std::make_unique<std::unordered_map<std::string_view, std::size_t>>();
        // Twice the current size leaves room for Set to add keys without rehashing.
        m_index->reserve(m_members.size() * 2);
        for (std::size_t i = 0; i < m_members.size(); ++i) {
            m_index->emplace(m_members[i].key, i);
        }
    }
    auto it = m_index->find(key);
    return it == m_index->end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
}

void JsonTable::DropIndex() const {
    m_index.reset();
}

const JsonValue* JsonTable::Find(std::string_view key) const {
    std::ptrdiff_t i = IndexOf(key);
    return i < 0 ? nullptr : &m_members[static_cast<std::size_t>(i)].value;
}

JsonValue* JsonTable::Find(std::string_view key) {
    std::ptrdiff_t i = IndexOf(key);
    return i < 0 ? nullptr : &m_members[static_cast<std::size_t>(i)].value;
}

JsonValue& JsonTable::Set(std::string_view key, JsonValue value) {
    if (JsonValue* existing = Find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    // A full vector reallocates on push_back, and short keys stored inside their string objects
    // change address. With 32 members and capacity 32, the next append drops the index and a later
    // lookup rebuilds it over 33.
    if (m_members.size() == m_members.capacity()) {
        DropIndex();  // the members are about to move
    }
    m_members.push_back(JsonMember{std::string(key), std::move(value)});
    if (m_index) {
        m_index->emplace(m_members.back().key, m_members.size() - 1);
    }
    return m_members.back().value;
}

// Even a read through this operator grows the table when the key is missing.
JsonValue& JsonTable::operator[](std::string_view key) {
    if (JsonValue* existing = Find(key)) {
        return *existing;
    }
    return Set(key, JsonValue());
}

bool JsonTable::Erase(std::string_view key) {
    std::ptrdiff_t i = IndexOf(key);
    if (i < 0) {
        return false;
    }
    // Erasing position 3 shifts member 4 to 3, so both the stored positions and the views would be
    // wrong.
    DropIndex();
    m_members.erase(m_members.begin() + i);
    return true;
}

void JsonTable::Clear() {
    DropIndex();
    m_members.clear();
}

void JsonTable::Reserve(std::size_t count) {
    if (count > m_members.capacity()) {
        DropIndex();
        m_members.reserve(count);
    }
}

bool JsonTable::operator==(const JsonTable& other) const {
    return m_members == other.m_members;
}

bool JsonValue::IsNumber() const noexcept {
    switch (GetKind()) {
        case Kind::Int:
        case Kind::Long:
        case Kind::Float:
        case Kind::Double:
            return true;
        default:
            return false;
    }
}

bool JsonValue::TryGetNumber(double& out) const noexcept {
    switch (GetKind()) {
        case Kind::Int:
            out = *GetInt();
            return true;
        case Kind::Long:
            // Beyond 2^53 this can round: 9007199254740993 becomes 9007199254740992.
            out = static_cast<double>(*GetLong());
            return true;
        case Kind::Float:
            out = *GetFloat();
            return true;
        case Kind::Double:
            out = *GetDouble();
            return true;
        default:
            return false;
    }
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    const JsonTable* table = GetTable();
    return table ? table->Find(key) : nullptr;
}

// Kinds must match first, so 32-bit 1 differs from 64-bit 1. Lists and tables compare recursively,
// and a NaN never equals itself.
bool JsonValue::operator==(const JsonValue& other) const {
    if (m_kind != other.m_kind) return false;
    switch (m_kind) {
        case Kind::Absent:
            return true;
        case Kind::Bool:
            return m_u.b == other.m_u.b;
        case Kind::Int:
            return m_u.i == other.m_u.i;
        case Kind::Long:
            return m_u.l == other.m_u.l;
        case Kind::Float:
            return m_u.f == other.m_u.f;
        case Kind::Double:
            return m_u.d == other.m_u.d;
        case Kind::String:
            return m_u.s == other.m_u.s;
        case Kind::List:
            return m_u.list == other.m_u.list;
        case Kind::Table:
            return m_u.table == other.m_u.table;
    }
    return false;
}

JsonValue::JsonValue(const JsonValue& other) {
    ConstructFrom(other);
}

JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other) {
        // Through a copy: `other` may live inside this value.
        JsonValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this == &other) return *this;
    // Relies on the enum order: String, List and Table come last.
    if (m_kind < Kind::String) {
        // Nothing to destroy, and `other` cannot live inside a number.
        ConstructFrom(std::move(other));
    } else {
        // `other` may live inside this value: take it out before destroying what is held.
        JsonValue taken(std::move(other));
        DestroyHeld();
        m_kind = Kind::Absent;
        ConstructFrom(std::move(taken));
    }
    return *this;
}

// Ends the lifetime by hand because the union's destructor does nothing. The kind is left
// unchanged, so a caller that keeps the value must reset it, or the content would be destroyed
// twice.
void JsonValue::DestroyHeld() noexcept {
    switch (m_kind) {
        case Kind::String:
            m_u.s.~basic_string();
            break;
        case Kind::List:
            m_u.list.~JsonList();
            break;
        case Kind::Table:
            m_u.table.~JsonTable();
            break;
        default:
            break;
    }
}

}  // namespace TNCore::Utils
