#pragma once
// Conversions a record applies when a decoded value is not of its member's exact kind: among the
// three number kinds, from numbers to text and from text to numbers. Nothing converts to or
// from booleans. A conversion is accepted, refused (the member keeps its value) or an error
// (the value can never be right for the member, which ends the parse).

#include <cstdint>
#include <optional>
#include <string>

#include "core/Utils/JsonValue.h"

namespace TNServer {

class RecordCast {
public:
    enum class Outcome { Accepted, Refused, Error };

    struct Result {
        Outcome outcome = Outcome::Refused;
        std::string message;  // why, for an error
    };

    /// Floats are rounded to the nearest integer, halves to even; text must hold an integer in
    /// range (surrounding white space and a leading sign allowed).
    static Result ToInt(const TNCore::Utils::JsonValue& value, std::int32_t& out);
    static Result ToLong(const TNCore::Utils::JsonValue& value, std::int64_t& out);
    /// Integers become the nearest float; text must hold a finite number in float range.
    static Result ToFloat(const TNCore::Utils::JsonValue& value, float& out);
    /// Any number becomes its decimal text (floats in their shortest exact form: 2.5 -> "2.5").
    static Result ToText(const TNCore::Utils::JsonValue& value, std::optional<std::string>& out);
    /// Booleans accept nothing but a boolean.
    static Result ToBool(const TNCore::Utils::JsonValue& value, bool& out);

    /// The decimal text of a float as ToText writes it.
    static std::string FloatText(float value);
};

}  // namespace TNServer
