#pragma once
// Generic decoded JSON value of the framework's reader and writer: absent, boolean, 32-bit
// integer, 64-bit integer, 32-bit float, text, list or table. The three number kinds stay distinct
// because callers rely on the type the reader gives a number text. A 64-bit float kind exists
// only for values built by code (the writer accepts it); the reader never produces it.
// Tables keep insertion order, so equal content always writes as equal text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace TNCore::Utils {

class JsonValue;
struct JsonMember;

using JsonList = std::vector<JsonValue>;

/// String-keyed table that keeps its members in insertion order. Setting an existing key replaces
/// its value in place (the member keeps its position). Lookups are linear for small tables and go
/// through a lazily built hash index for large ones.
class JsonTable {
public:
    JsonTable();
    ~JsonTable();
    JsonTable(const JsonTable& other);
    JsonTable(JsonTable&& other) noexcept;
    JsonTable& operator=(const JsonTable& other);
    JsonTable& operator=(JsonTable&& other) noexcept;
    /// Adopts members that are known to have unique keys (the reader checks them).
    explicit JsonTable(std::vector<JsonMember>&& uniqueMembers) noexcept;

    /// Member value of the key, or nullptr.
    const JsonValue* Find(std::string_view key) const;
    JsonValue* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    /// Stores the value under the key: replaces an equal key's value, else appends.
    JsonValue& Set(std::string_view key, JsonValue value);
    /// The value of the key, appending an absent value when missing.
    JsonValue& operator[](std::string_view key);
    /// Removes the key; true when it was present. Later members keep their order.
    bool Erase(std::string_view key);
    void Clear();
    void Reserve(std::size_t count);

    std::size_t Size() const;
    bool Empty() const;
    std::vector<JsonMember>::const_iterator begin() const;
    std::vector<JsonMember>::const_iterator end() const;
    std::vector<JsonMember>::iterator begin();
    std::vector<JsonMember>::iterator end();

    /// Same members with equal values in the same order.
    bool operator==(const JsonTable& other) const;

private:
    std::ptrdiff_t IndexOf(std::string_view key) const;
    void DropIndex() const;

    std::vector<JsonMember> m_members;
    // Built on the first lookup of a large table; views point into m_members' keys, so any change
    // that may move members drops it.
    mutable std::unique_ptr<std::unordered_map<std::string_view, std::size_t>> m_index;
};

class JsonValue {
public:
    enum class Kind : std::uint8_t { Absent, Bool, Int, Long, Float, Double, String, List, Table };

    JsonValue() noexcept = default;
    JsonValue(std::nullptr_t) noexcept {}
    JsonValue(bool value) noexcept : m_value(value) {}
    JsonValue(std::int32_t value) noexcept : m_value(value) {}
    JsonValue(std::int64_t value) noexcept : m_value(value) {}
    JsonValue(float value) noexcept : m_value(value) {}
    JsonValue(double value) noexcept : m_value(value) {}
    JsonValue(std::string value) noexcept : m_value(std::move(value)) {}
    JsonValue(std::string_view value) : m_value(std::string(value)) {}
    /// A null pointer gives absent.
    JsonValue(const char* value) {
        if (value) m_value = std::string(value);
    }
    JsonValue(JsonList value) noexcept : m_value(std::move(value)) {}
    JsonValue(JsonTable value) noexcept : m_value(std::move(value)) {}
    /// Other integer types: signed ones of up to 32 bits and unsigned ones that fit become 32-bit
    /// integers, other 64-bit ones 64-bit integers; an unsigned 64-bit value beyond the signed
    /// range is kept as a 64-bit float.
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                               !std::is_same_v<T, std::int32_t> &&
                                               !std::is_same_v<T, std::int64_t>,
                                           int> = 0>
    JsonValue(T value) noexcept {
        if constexpr (std::is_signed_v<T>) {
            if constexpr (sizeof(T) <= 4) {
                m_value = static_cast<std::int32_t>(value);
            } else {
                m_value = static_cast<std::int64_t>(value);
            }
        } else if (static_cast<std::uint64_t>(value) <= static_cast<std::uint64_t>(INT32_MAX)) {
            m_value = static_cast<std::int32_t>(value);
        } else if (static_cast<std::uint64_t>(value) <= static_cast<std::uint64_t>(INT64_MAX)) {
            m_value = static_cast<std::int64_t>(value);
        } else {
            m_value = static_cast<double>(value);
        }
    }

    Kind GetKind() const noexcept { return static_cast<Kind>(m_value.index()); }
    bool IsAbsent() const noexcept { return GetKind() == Kind::Absent; }
    bool IsBool() const noexcept { return GetKind() == Kind::Bool; }
    bool IsInt() const noexcept { return GetKind() == Kind::Int; }
    bool IsLong() const noexcept { return GetKind() == Kind::Long; }
    bool IsFloat() const noexcept { return GetKind() == Kind::Float; }
    bool IsDouble() const noexcept { return GetKind() == Kind::Double; }
    bool IsString() const noexcept { return GetKind() == Kind::String; }
    bool IsList() const noexcept { return GetKind() == Kind::List; }
    bool IsTable() const noexcept { return GetKind() == Kind::Table; }
    /// Any of the four number kinds.
    bool IsNumber() const noexcept;

    /// Pointer to the held value when it is of that exact kind, else nullptr.
    const bool* GetBool() const noexcept { return std::get_if<bool>(&m_value); }
    const std::int32_t* GetInt() const noexcept { return std::get_if<std::int32_t>(&m_value); }
    const std::int64_t* GetLong() const noexcept { return std::get_if<std::int64_t>(&m_value); }
    const float* GetFloat() const noexcept { return std::get_if<float>(&m_value); }
    const double* GetDouble() const noexcept { return std::get_if<double>(&m_value); }
    const std::string* GetString() const noexcept { return std::get_if<std::string>(&m_value); }
    const JsonList* GetList() const noexcept { return std::get_if<JsonList>(&m_value); }
    JsonList* GetList() noexcept { return std::get_if<JsonList>(&m_value); }
    const JsonTable* GetTable() const noexcept { return std::get_if<JsonTable>(&m_value); }
    JsonTable* GetTable() noexcept { return std::get_if<JsonTable>(&m_value); }

    /// Replaces the value in place with a T built from the arguments and returns it.
    template <typename T, typename... Args>
    T& Emplace(Args&&... args) {
        return m_value.template emplace<T>(std::forward<Args>(args)...);
    }

    /// The number as a 64-bit float (what the writer writes); false when not a number.
    bool TryGetNumber(double& out) const noexcept;

    /// Member of a table value, or nullptr when this is not a table or lacks the key.
    const JsonValue* Find(std::string_view key) const;

    bool operator==(const JsonValue& other) const;

private:
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                 JsonList, JsonTable>
        m_value;
};

struct JsonMember {
    std::string key;
    JsonValue value;

    bool operator==(const JsonMember& other) const = default;
};

// Defined once JsonMember is complete (clang needs it for the vector's size).
inline std::size_t JsonTable::Size() const {
    return m_members.size();
}
inline bool JsonTable::Empty() const {
    return m_members.empty();
}
inline std::vector<JsonMember>::const_iterator JsonTable::begin() const {
    return m_members.begin();
}
inline std::vector<JsonMember>::const_iterator JsonTable::end() const {
    return m_members.end();
}
// Mutable iteration may change values but never keys; the hash index is dropped to be safe.
inline std::vector<JsonMember>::iterator JsonTable::begin() {
    DropIndex();
    return m_members.begin();
}
inline std::vector<JsonMember>::iterator JsonTable::end() {
    return m_members.end();
}

}  // namespace TNCore::Utils
