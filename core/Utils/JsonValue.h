#pragma once
// Generic decoded JSON value of the framework's reader and writer: absent, boolean, 32-bit
// integer, 64-bit integer, 32-bit float, text, list or table. The three number kinds stay distinct
// because callers rely on the type the reader gives a number text. A 64-bit float kind exists
// only for values built by code (the writer accepts it); the reader never produces it.
// Tables keep insertion order, so equal content always writes as equal text.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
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

    JsonValue() noexcept {}
    JsonValue(std::nullptr_t) noexcept {}
    JsonValue(bool value) noexcept : m_kind(Kind::Bool) { m_u.b = value; }
    JsonValue(std::int32_t value) noexcept : m_kind(Kind::Int) { m_u.i = value; }
    JsonValue(std::int64_t value) noexcept : m_kind(Kind::Long) { m_u.l = value; }
    JsonValue(float value) noexcept : m_kind(Kind::Float) { m_u.f = value; }
    JsonValue(double value) noexcept : m_kind(Kind::Double) { m_u.d = value; }
    JsonValue(std::string value) noexcept { Construct<std::string>(std::move(value)); }
    JsonValue(std::string_view value) { Construct<std::string>(value); }
    /// A null pointer gives absent.
    JsonValue(const char* value) {
        if (value) Construct<std::string>(value);
    }
    JsonValue(JsonList value) noexcept { Construct<JsonList>(std::move(value)); }
    JsonValue(JsonTable value) noexcept { Construct<JsonTable>(std::move(value)); }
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
                Construct<std::int32_t>(static_cast<std::int32_t>(value));
            } else {
                Construct<std::int64_t>(static_cast<std::int64_t>(value));
            }
        } else if (static_cast<std::uint64_t>(value) <= static_cast<std::uint64_t>(INT32_MAX)) {
            Construct<std::int32_t>(static_cast<std::int32_t>(value));
        } else if (static_cast<std::uint64_t>(value) <= static_cast<std::uint64_t>(INT64_MAX)) {
            Construct<std::int64_t>(static_cast<std::int64_t>(value));
        } else {
            Construct<double>(static_cast<double>(value));
        }
    }

    JsonValue(const JsonValue& other);
    // A moved-from value keeps its kind with moved-from content (as a moved-from string or list).
    JsonValue(JsonValue&& other) noexcept { ConstructFrom(std::move(other)); }
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue() {
        // Numbers and booleans need nothing: the common case stays inline.
        if (m_kind >= Kind::String) DestroyHeld();
    }

    Kind GetKind() const noexcept { return m_kind; }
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
    const bool* GetBool() const noexcept { return IsBool() ? &m_u.b : nullptr; }
    const std::int32_t* GetInt() const noexcept { return IsInt() ? &m_u.i : nullptr; }
    const std::int64_t* GetLong() const noexcept { return IsLong() ? &m_u.l : nullptr; }
    const float* GetFloat() const noexcept { return IsFloat() ? &m_u.f : nullptr; }
    const double* GetDouble() const noexcept { return IsDouble() ? &m_u.d : nullptr; }
    const std::string* GetString() const noexcept { return IsString() ? &m_u.s : nullptr; }
    const JsonList* GetList() const noexcept { return IsList() ? &m_u.list : nullptr; }
    JsonList* GetList() noexcept { return IsList() ? &m_u.list : nullptr; }
    const JsonTable* GetTable() const noexcept { return IsTable() ? &m_u.table : nullptr; }
    JsonTable* GetTable() noexcept { return IsTable() ? &m_u.table : nullptr; }

    /// Replaces the value in place with a T built from the arguments and returns it.
    template <typename T, typename... Args>
    T& Emplace(Args&&... args) {
        if (m_kind >= Kind::String) DestroyHeld();
        m_kind = Kind::Absent;  // until T is built, should building it throw
        return Construct<T>(std::forward<Args>(args)...);
    }

    /// The number as a 64-bit float (what the writer writes); false when not a number.
    bool TryGetNumber(double& out) const noexcept;

    /// Member of a table value, or nullptr when this is not a table or lacks the key.
    const JsonValue* Find(std::string_view key) const;

    bool operator==(const JsonValue& other) const;

private:
    // A tagged union rather than std::variant: moving and destroying the many numbers of a
    // decoded document then costs a test of the kind instead of a dispatch through a table.
    template <typename T>
    static constexpr Kind KindOf() {
        if constexpr (std::is_same_v<T, std::monostate>)
            return Kind::Absent;
        else if constexpr (std::is_same_v<T, bool>)
            return Kind::Bool;
        else if constexpr (std::is_same_v<T, std::int32_t>)
            return Kind::Int;
        else if constexpr (std::is_same_v<T, std::int64_t>)
            return Kind::Long;
        else if constexpr (std::is_same_v<T, float>)
            return Kind::Float;
        else if constexpr (std::is_same_v<T, double>)
            return Kind::Double;
        else if constexpr (std::is_same_v<T, std::string>)
            return Kind::String;
        else if constexpr (std::is_same_v<T, JsonList>)
            return Kind::List;
        else {
            static_assert(std::is_same_v<T, JsonTable>, "not a kind of JsonValue");
            return Kind::Table;
        }
    }

    // Builds a T in the storage, which holds nothing that needs destroying.
    template <typename T, typename... Args>
    T& Construct(Args&&... args) {
        if constexpr (std::is_same_v<T, std::monostate>) {
            static std::monostate none;
            m_kind = Kind::Absent;
            return none;
        } else {
            T* held = ::new (static_cast<void*>(&m_u)) T(std::forward<Args>(args)...);
            m_kind = KindOf<T>();
            return *held;
        }
    }

    void DestroyHeld() noexcept;
    // Copies (`other` an lvalue) or takes (an rvalue) what `other` holds into the storage, which
    // holds nothing that needs destroying. Inline: vectors of values move every element when
    // they grow or are gathered.
    template <typename Other>
    void ConstructFrom(Other&& other) {
        switch (other.m_kind) {
            case Kind::String:
                ::new (static_cast<void*>(&m_u)) std::string(std::forward<Other>(other).m_u.s);
                break;
            case Kind::List:
                ::new (static_cast<void*>(&m_u)) JsonList(std::forward<Other>(other).m_u.list);
                break;
            case Kind::Table:
                ::new (static_cast<void*>(&m_u)) JsonTable(std::forward<Other>(other).m_u.table);
                break;
            default:
                // Every other kind is at most 8 plain bytes.
                std::memcpy(static_cast<void*>(&m_u), static_cast<const void*>(&other.m_u),
                            sizeof(std::int64_t));
                break;
        }
        m_kind = other.m_kind;
    }

    union Storage {
        Storage() noexcept {}
        ~Storage() {}
        bool b;
        std::int32_t i;
        std::int64_t l;
        float f;
        double d;
        std::string s;
        JsonList list;
        JsonTable table;
    } m_u;
    Kind m_kind = Kind::Absent;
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
