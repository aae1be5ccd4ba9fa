/*
 * Turns typed vectors into JSON text and back. Writing goes through ElementToJson and Dump;
 * reading goes through Parse, then ListFromJson, which converts each element with ElementFromJson.
 * A failure in any reading step passes up as nullopt, so a caller never receives a partly read
 * record.
 */
#pragma once
// Plain records through which the save store keeps lists and dictionaries as one text value:
// {"savedList":[...]} and {"key":[...],"value":[...]}, compact JSON written by the engine's JSON
// utility for plain records (nlohmann/json). Element kinds: text, bool, 32/64-bit integers and
// floats. Text that does not parse, or whose elements are of another kind, reads as nothing.

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace TNCore::SaveData {

namespace Detail {

template <typename T>
nlohmann::json ElementToJson(const T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        // A non-finite number has no JSON form; it is stored as 0 like every saved float.
        return nlohmann::json(std::isfinite(value) ? value : T{0});
    } else {
        return nlohmann::json(value);
    }
}

template <typename T>
std::optional<T> ElementFromJson(const nlohmann::json& j) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string()) return j.get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        // Must stay ahead of the integral branch: bool is an integral type too, and there a JSON
        // true would be refused as not a number.
        if (j.is_boolean()) return j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        // Tested first because is_number_integer is also true for unsigned numbers. For a 32-bit
        // signed T, 2147483647 is accepted and 2147483648 gives nullopt instead of wrapping.
        if (j.is_number_unsigned()) {
            auto v = j.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                return static_cast<T>(v);
            }
        } else if (j.is_number_integer()) {
            auto v = j.get<std::int64_t>();
            // The v < 0 test guards the unsigned cast: -5 would become 18446744073709551611 and
            // fail the upper limit. For an unsigned T the minimum is 0, so negatives are refused
            // by the first test.
            if (v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                (v < 0 || static_cast<std::uint64_t>(v) <=
                              static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
                return static_cast<T>(v);
            }
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        // Whole numbers are accepted too, so 3 reads as 3.0.
        if (j.is_number()) return j.get<T>();
    } else {
        // The condition depends on T, so it fails only when an unsupported type is actually used.
        static_assert(sizeof(T) == 0, "save lists hold text, bool, integers or floats");
    }
    return std::nullopt;
}

template <typename T>
std::optional<std::vector<T>> ListFromJson(const nlohmann::json& j) {
    if (!j.is_array()) return std::nullopt;
    std::vector<T> out;
    out.reserve(j.size());
    for (const nlohmann::json& element : j) {
        std::optional<T> value = ElementFromJson<T>(element);
        // One bad element rejects the whole list; skipping it would shift the later indexes. An
        // empty array is valid and gives an empty vector.
        if (!value) return std::nullopt;
        out.push_back(std::move(*value));
    }
    return out;
}

inline std::string Dump(const nlohmann::json& j) {
    // Invalid UTF-8 in a text becomes U+FFFD instead of throwing.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

inline std::optional<nlohmann::json> Parse(std::string_view text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a syntax error yields a discarded value. Empty text, "[1]" and "5" all
    // end as nullopt here.
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

}  // namespace Detail

template <typename T>
struct ListSaveHolder {
    std::vector<T> savedList;

    std::string ToJson() const {
        nlohmann::json list = nlohmann::json::array();
        for (const T& value : savedList) list.push_back(Detail::ElementToJson(value));
        return Detail::Dump(nlohmann::json{{"savedList", std::move(list)}});
    }

    static std::optional<ListSaveHolder> FromJson(std::string_view text) {
        std::optional<nlohmann::json> j = Detail::Parse(text);
        if (!j) return std::nullopt;
        auto it = j->find("savedList");
        // An absent member counts as an empty list, so "{}" succeeds, while {"savedList":5} fails
        // in ListFromJson.
        if (it == j->end()) return ListSaveHolder{};
        std::optional<std::vector<T>> list = Detail::ListFromJson<T>(*it);
        if (!list) return std::nullopt;
        return ListSaveHolder{std::move(*list)};
    }
};

template <typename K, typename V>
struct TemplateDictionary {
    std::vector<K> key;
    std::vector<V> value;

    // Two parallel arrays let keys be numbers or bools, which JSON object names cannot be: 1 to
    // "a" and 2 to "b" becomes {"key":[1,2],"value":["a","b"]}.
    std::string ToJson() const {
        nlohmann::json keys = nlohmann::json::array();
        nlohmann::json values = nlohmann::json::array();
        for (const K& k : key) keys.push_back(Detail::ElementToJson(k));
        for (const V& v : value) values.push_back(Detail::ElementToJson(v));
        return Detail::Dump(nlohmann::json{{"key", std::move(keys)}, {"value", std::move(values)}});
    }

    static std::optional<TemplateDictionary> FromJson(std::string_view text) {
        std::optional<nlohmann::json> j = Detail::Parse(text);
        if (!j) return std::nullopt;
        TemplateDictionary out;
        // Each list is read on its own and stays empty when absent, so {"key":[1,2]} gives two
        // keys and no values.
        if (auto it = j->find("key"); it != j->end()) {
            std::optional<std::vector<K>> keys = Detail::ListFromJson<K>(*it);
            if (!keys) return std::nullopt;
            out.key = std::move(*keys);
        }
        if (auto it = j->find("value"); it != j->end()) {
            std::optional<std::vector<V>> values = Detail::ListFromJson<V>(*it);
            if (!values) return std::nullopt;
            out.value = std::move(*values);
        }
        return out;
    }
};

}  // namespace TNCore::SaveData
