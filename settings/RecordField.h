/*
 * Turns a pointer to a record's member into a descriptor that can read the member from JSON and
 * write it back without its caller knowing the type. AddMapping creates the descriptor and
 * registers it under the record's class and key. Parse and Write then reach the member through the
 * stored pointer and hand it to RecordCodec, which picks a branch at compile time from the traits
 * in detail. The codec recurses through arrays and dictionaries and passes nested records to their
 * own ParseResponse and GenerateHashTable. The first error ends the work and collects indexes and
 * keys on its way out.
 */
#pragma once
// The member descriptors behind ServerObjectBase::AddMapping: one RecordField per mapped member,
// whose member kind (decided by the member's declared type) picks how a key is read and written
// back. Included by ServerObjectBase.h; not meant to be included on its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/Utils/JsonValue.h"
#include "settings/OrderedDictionary.h"
#include "settings/RecordCast.h"
#include "settings/RecordResult.h"
#include "settings/ServerObjectBaseClass.h"
#include "settings/ServerObjectMappings.h"

namespace TNServer {

namespace detail {

// Recognises a shared pointer to a record. is_base_of needs the complete class, so a nested record
// must be defined, not just declared, where a member of its type is mapped.
template <class T>
struct RecordPointer : std::false_type {};
template <class R>
struct RecordPointer<std::shared_ptr<R>>
    : std::bool_constant<std::is_base_of_v<ServerObjectBase, R>> {
    using Record = R;
};

// Recognises an optional vector. The optional matters: none writes back as absent, while an empty
// array writes back as an empty list.
template <class T>
struct ArrayKind : std::false_type {};
template <class E>
struct ArrayKind<std::optional<std::vector<E>>> : std::true_type {
    using Element = E;
};

// Recognises an optional OrderedDictionary. A dictionary held without the optional does not match
// and cannot be mapped.
template <class T>
struct DictionaryKind : std::false_type {};
template <class V>
struct DictionaryKind<std::optional<OrderedDictionary<V>>> : std::true_type {
    using Value = V;
};

template <class T>
inline constexpr bool IsRecord = RecordPointer<T>::value;
template <class T>
inline constexpr bool IsArray = ArrayKind<T>::value;
template <class T>
inline constexpr bool IsDictionary = DictionaryKind<T>::value;
// The types must match exactly: a double, an unsigned integer or a bare std::string member does
// not compile, because RecordCast has no conversion for it.
template <class T>
inline constexpr bool IsScalar =
    std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, std::optional<std::string>>;
// Raw members keep a JSON table or list undecoded, for content that has no record class.
template <class T>
inline constexpr bool IsRaw = std::is_same_v<T, std::optional<TNCore::Utils::JsonTable>> ||
                              std::is_same_v<T, std::optional<TNCore::Utils::JsonList>>;
// Looks at the outer layer only: an array of double passes here and is stopped later by the
// static_assert in Cast.
template <class T>
inline constexpr bool IsSupported =
    IsScalar<T> || IsRaw<T> || IsRecord<T> || IsArray<T> || IsDictionary<T>;

}  // namespace detail

/// Parse and write-back of one member kind. Every function works on the member itself; the
/// caller adds the key to an error.
class RecordCodec {
public:
    using JsonValue = TNCore::Utils::JsonValue;
    using JsonTable = TNCore::Utils::JsonTable;
    using JsonList = TNCore::Utils::JsonList;

    /// One key of a record, its value present (not absent).
    template <class T>
    static RecordResult ParseMember(T& member, const JsonValue& value, bool initEmptyArrays) {
        static_assert(detail::IsSupported<T>, "this member type cannot be mapped to a JSON key");
        if constexpr (detail::IsDictionary<T>) {
            // A value that is not a table counts as an empty one: a held dictionary stays as it
            // is, and a missing one becomes an empty dictionary.
            const JsonTable& sub = value.IsTable() ? *value.GetTable() : EmptyTable();
            // A held dictionary is merged in place: holding a and b, a table with b and c replaces
            // b, adds c and keeps a. Keys stored before an error stay stored.
            if (member) return ParseDictionary(*member, sub);
            // A new dictionary is filled aside and moved in on success, so an error leaves the
            // member none.
            typename T::value_type filled;
            RecordResult result = ParseDictionary(filled, sub);
            if (result) member = std::move(filled);
            return result;
        } else if constexpr (detail::IsArray<T>) {
            // A value that is not a list counts as an empty one, so without initEmptyArrays it
            // leaves the member untouched.
            const JsonList& list = value.IsList() ? *value.GetList() : EmptyList();
            // An empty list does not clear an array the record already holds.
            if (list.empty() && !initEmptyArrays) return RecordResult::Ok();
            // Arrays are replaced whole, unlike dictionaries: [1, 2, 3] followed by the list [9]
            // becomes [9]. Building the new array aside keeps the old one when an item fails.
            typename T::value_type array(list.size());
            RecordResult result = ParseArray(array, list, initEmptyArrays);
            if (result) member = std::move(array);
            return result;
        } else if constexpr (detail::IsRecord<T>) {
            using R = typename detail::RecordPointer<T>::Record;
            const JsonTable& sub = value.IsTable() ? *value.GetTable() : EmptyTable();
            // The held record is updated and not replaced, so whoever shares this pointer sees the
            // new values.
            if (member) return member->ParseResponse(sub, true);
            // A missing record starts from its constructor defaults. A value that is not a table
            // still creates one, as it is parsed from an empty table.
            auto record = std::make_shared<R>();
            RecordResult result = record->ParseResponse(sub, true);
            if (result) member = std::move(record);
            return result;
        } else {
            // Converts into a temporary so that a refusal or an error keeps the member's present
            // value. The error carries no path yet.
            T converted{};
            const RecordCast::Result cast = Cast(value, converted);
            if (cast.outcome == RecordCast::Outcome::Error)
                return RecordResult::Error({}, cast.message);
            if (cast.outcome == RecordCast::Outcome::Accepted) member = std::move(converted);
            return RecordResult::Ok();
        }
    }

    /// Fills a new array made with the list's length.
    template <class E>
    static RecordResult ParseArray(std::vector<E>& array, const JsonList& list,
                                   bool initEmptyArrays) {
        static_assert(!detail::IsDictionary<E>, "arrays of dictionaries are not supported");
        // Item i goes to slot i, so the array must be at least as long as the list. Stopping at
        // the first error leaves a half-filled array, which the callers discard.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const JsonValue& item = list[i];
            if constexpr (detail::IsRecord<E>) {
                using R = typename detail::RecordPointer<E>::Record;
                // Stricter than a record member: an item of the wrong kind is an error here and
                // does not become a record of defaults.
                if (!item.IsTable()) return ItemError(i, "is not a table");
                auto record = std::make_shared<R>();
                RecordResult result = record->ParseResponse(*item.GetTable(), true);
                // Adds this item's index to the error from inside the record, so a failure in the
                // third item is marked [2].
                if (!result) return result.Nested(Index(i));
                array[i] = std::move(record);
            } else if constexpr (detail::IsArray<E>) {
                if (!item.IsList()) return ItemError(i, "is not a list");
                const JsonList& inner = *item.GetList();
                // Without initEmptyArrays, the list [[1], []] gives an array of one number
                // followed by none. With it, the second element is an empty array.
                if (inner.empty() && !initEmptyArrays) continue;  // stays none
                typename E::value_type element(inner.size());
                RecordResult result = ParseArray(element, inner, initEmptyArrays);
                if (!result) return result.Nested(Index(i));
                array[i] = std::move(element);
            } else {
                // Null is checked ahead of Cast because a refusal passes silently: in an integer
                // array a boolean item leaves 0, while null ends the parse.
                if (item.IsAbsent()) return ItemError(i, "is null");
                const RecordCast::Result cast = Cast(item, array[i]);
                if (cast.outcome == RecordCast::Outcome::Error) {
                    return RecordResult::Error(Index(i), cast.message);
                }
                // A refused item leaves the element at its default.
            }
        }
        return RecordResult::Ok();
    }

    /// Fills (merges into) a dictionary from a table, key by key.
    template <class V>
    static RecordResult ParseDictionary(OrderedDictionary<V>& dictionary, const JsonTable& sub) {
        // Visits only the keys the table has, so other entries of the dictionary stay as they are.
        for (const auto& [key, value] : sub) {
            if constexpr (detail::IsRecord<V>) {
                using R = typename detail::RecordPointer<V>::Record;
                if (!value.IsTable()) return RecordResult::Error(key, "is not a table");
                V* held = dictionary.Find(key);
                // A record already held under the key is updated in place and keeps its identity;
                // a new key, or one holding none, starts from a fresh record.
                V record = held && *held ? *held : std::make_shared<R>();
                RecordResult result = record->ParseResponse(*value.GetTable(), true);
                if (!result) return result.Nested(key);
                dictionary.Set(key, std::move(record));
            } else if constexpr (detail::IsDictionary<V>) {
                V* held = dictionary.Find(key);
                // Merges into a copy of the held inner dictionary and stores it after success, so
                // entries added before an error are not kept.
                typename V::value_type inner = held && *held ? **held : typename V::value_type{};
                const JsonTable& innerTable = value.IsTable() ? *value.GetTable() : EmptyTable();
                RecordResult result = ParseDictionary(inner, innerTable);
                if (!result) return result.Nested(key);
                dictionary.Set(key, V(std::move(inner)));
            } else if constexpr (detail::IsArray<V>) {
                // Inside a dictionary an empty list gives an empty array.
                const JsonList& list = value.IsList() ? *value.GetList() : EmptyList();
                // The array under a key is replaced whole. A value that is not a list replaces it
                // too, with an empty array.
                typename V::value_type array(list.size());
                RecordResult result = ParseArray(array, list, true);
                if (!result) return result.Nested(key);
                dictionary.Set(key, V(std::move(array)));
            } else {
                // A null leaves the key alone: a held value stays and a new key is not created. In
                // an array the same null is an error, as skipping it would leave a gap.
                if (value.IsAbsent()) continue;
                V converted{};
                const RecordCast::Result cast = Cast(value, converted);
                if (cast.outcome == RecordCast::Outcome::Error) {
                    return RecordResult::Error(key, cast.message);
                }
                // A refused value is passed over like a null, so a wrong kind cannot overwrite
                // what the key holds.
                if (cast.outcome == RecordCast::Outcome::Accepted) {
                    dictionary.Set(key, std::move(converted));
                }
            }
        }
        return RecordResult::Ok();
    }

    /// The written-back value of a member.
    template <class T>
    static RecordResult WriteMember(const T& member, bool onlyUploadableFields, JsonValue& out) {
        if constexpr (detail::IsRecord<T>) {
            // None writes as absent: an empty table would read back as a record with its
            // defaults, and the disk cache keeps documents in this form, so a group the server
            // never sent (an Android twin above all) would appear after a restart.
            if (!member) {
                out = JsonValue();
                return RecordResult::Ok();
            }
            JsonTable table;
            RecordResult result = member->GenerateHashTable(onlyUploadableFields, table);
            if (!result) return result;
            out = JsonValue(std::move(table));
            return RecordResult::Ok();
        } else if constexpr (detail::IsDictionary<T>) {
            // No dictionary writes an empty table, unlike a missing record or array, so it reads
            // back as an empty dictionary and not as none.
            JsonTable table;
            if (member) {
                RecordResult result = WriteDictionary(*member, onlyUploadableFields, table);
                if (!result) return result;
            }
            out = JsonValue(std::move(table));
            return RecordResult::Ok();
        } else if constexpr (detail::IsArray<T>) {
            // Writing none as absent keeps it apart from an empty array, which becomes an empty
            // list below.
            if (!member) {
                out = JsonValue();
                return RecordResult::Ok();
            }
            JsonList list;
            list.reserve(member->size());
            for (std::size_t i = 0; i < member->size(); ++i) {
                JsonValue item;
                RecordResult result = WriteElement((*member)[i], onlyUploadableFields, item);
                if (!result) return result.Nested(Index(i));
                list.push_back(std::move(item));
            }
            out = JsonValue(std::move(list));
            return RecordResult::Ok();
        } else {
            out = Plain(member);
            return RecordResult::Ok();
        }
    }

    /// Builds the key tables of the record classes a member type reaches.
    template <class T>
    static void BuildReachable() {
        // Peels arrays and dictionaries down to what they hold; an array of dictionaries of
        // records still ends at the record class. Scalar and raw types match no branch and do
        // nothing.
        if constexpr (detail::IsArray<T>) {
            BuildReachable<typename detail::ArrayKind<T>::Element>();
        } else if constexpr (detail::IsDictionary<T>) {
            BuildReachable<typename detail::DictionaryKind<T>::Value>();
        } else if constexpr (detail::IsRecord<T>) {
            using R = typename detail::RecordPointer<T>::Record;
            // The probe below is a plain local object, so abstract records and those without a
            // default constructor are skipped.
            if constexpr (std::is_default_constructible_v<R> && !std::is_abstract_v<R>) {
                // A real object is needed because AddMapping files the keys under typeid(*this).
                // The probe is dropped afterwards; the tables belong to the class, not to the
                // object.
                R probe;
                probe.EnsureMappings();
            }
        }
    }

private:
    // Static so that callers can bind a reference to it in place of a value of the wrong kind,
    // without a copy or a dangling temporary.
    static const JsonTable& EmptyTable() {
        static const JsonTable s_empty;
        return s_empty;
    }
    static const JsonList& EmptyList() {
        static const JsonList s_empty;
        return s_empty;
    }
    // Path step of an array item, counted from 0: the third item is [2].
    static std::string Index(std::size_t i) { return "[" + std::to_string(i) + "]"; }
    static RecordResult ItemError(std::size_t i, const char* what) {
        return RecordResult::Error(Index(i), std::string("item ") + what);
    }

    // Picks the conversion by the exact target type. Raw tables and lists convert from nothing but
    // their own kind, and a mismatch is a refusal, not an error.
    template <class T>
    static RecordCast::Result Cast(const JsonValue& value, T& out) {
        using TNCore::Utils::JsonList;
        using TNCore::Utils::JsonTable;
        if constexpr (std::is_same_v<T, bool>) {
            return RecordCast::ToBool(value, out);
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            return RecordCast::ToInt(value, out);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return RecordCast::ToLong(value, out);
        } else if constexpr (std::is_same_v<T, float>) {
            return RecordCast::ToFloat(value, out);
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            return RecordCast::ToText(value, out);
        } else if constexpr (std::is_same_v<T, std::optional<JsonTable>>) {
            if (!value.IsTable()) return {RecordCast::Outcome::Refused, {}};
            out = *value.GetTable();
            return {RecordCast::Outcome::Accepted, {}};
        } else {
            // The last branch takes whatever is left, so this check is what turns an unsupported
            // element type into a readable compile error.
            static_assert(std::is_same_v<T, std::optional<JsonList>>, "unsupported member kind");
            if (!value.IsList()) return {RecordCast::Outcome::Refused, {}};
            out = *value.GetList();
            return {RecordCast::Outcome::Accepted, {}};
        }
    }

    template <class T>
    static JsonValue Plain(const T& member) {
        if constexpr (std::is_same_v<T, std::optional<std::string>> ||
                      std::is_same_v<T, std::optional<JsonTable>> ||
                      std::is_same_v<T, std::optional<JsonList>>) {
            // An optional without a value becomes an absent JSON value, not an empty text, table
            // or list.
            return member ? JsonValue(*member) : JsonValue();
        } else {
            return JsonValue(member);
        }
    }

    // An array item: records and nested arrays become tables and lists; none stays absent.
    template <class E>
    static RecordResult WriteElement(const E& element, bool onlyUploadableFields, JsonValue& out) {
        if constexpr (detail::IsRecord<E>) {
            // A missing record still yields an item, so the elements after it keep their
            // positions.
            if (!element) {
                out = JsonValue();
                return RecordResult::Ok();
            }
            JsonTable table;
            RecordResult result = element->GenerateHashTable(onlyUploadableFields, table);
            out = JsonValue(std::move(table));
            return result;
        } else if constexpr (detail::IsArray<E>) {
            // A nested array follows the same rules as an array member, including none becoming
            // absent.
            return WriteMember(element, onlyUploadableFields, out);
        } else {
            static_assert(!detail::IsDictionary<E>, "arrays of dictionaries are not supported");
            out = Plain(element);
            return RecordResult::Ok();
        }
    }

    template <class V>
    static RecordResult WriteDictionary(const OrderedDictionary<V>& dictionary,
                                        bool onlyUploadableFields, JsonTable& out) {
        // Follows the dictionary's insertion order, which keeps the written order steady.
        for (const auto& [key, value] : dictionary) {
            JsonValue written;
            // Handled apart from WriteElement, which takes no dictionaries. A missing inner
            // dictionary becomes an empty table and so does not meet the error for none below.
            if constexpr (detail::IsDictionary<V>) {
                JsonTable inner;
                if (value) {
                    RecordResult result = WriteDictionary(*value, onlyUploadableFields, inner);
                    if (!result) return result.Nested(key);
                }
                written = JsonValue(std::move(inner));
            } else {
                RecordResult result = WriteElement(value, onlyUploadableFields, written);
                // Adds the key to an error from deeper down, as the parsing side does.
                if (!result) return result.Nested(key);
                // A dictionary cannot say "no value" in JSON without losing the key's meaning.
                if (written.IsAbsent()) return RecordResult::Error(key, "value is none");
            }
            out.Set(key, std::move(written));
        }
        return RecordResult::Ok();
    }
};

/// The descriptor of member `member` of record class C.
template <class C, class M>
class RecordField final : public IRecordField {
public:
    explicit RecordField(M C::*member) : m_member(member) {}

    RecordResult Parse(ServerObjectBase& record, const TNCore::Utils::JsonValue& value,
                       bool initEmptyArrays) const override {
        // The cast is not checked at run time, so the record passed in must be a C or derived from
        // it; with another class this would touch unrelated memory.
        return RecordCodec::ParseMember(static_cast<C&>(record).*m_member, value, initEmptyArrays);
    }
    RecordResult Write(ServerObjectBase& record, bool onlyUploadableFields,
                       TNCore::Utils::JsonValue& out) const override {
        return RecordCodec::WriteMember(static_cast<C&>(record).*m_member, onlyUploadableFields,
                                        out);
    }
    void BuildReachableTables() const override { RecordCodec::BuildReachable<M>(); }

private:
    // Names a member of the class, not a place in one object, so a single descriptor serves every
    // record of type C.
    M C::*m_member;
};

// Meant to be called from a record's AddMappings. typeid(*this) is the object's actual class, so a
// mapping made by a base class for a derived record is filed under the derived one.
template <class C, class M>
void ServerObjectBase::AddMapping(std::string_view serverKey, M C::*member, bool uploadable) {
    static_assert(std::is_base_of_v<ServerObjectBase, C>, "the member must belong to a record");
    static_assert(detail::IsSupported<M>, "this member type cannot be mapped to a JSON key");
    ServerObjectMappings::AddMapping(typeid(*this), serverKey,
                                     std::make_shared<RecordField<C, M>>(member), uploadable);
}

}  // namespace TNServer
