#pragma once
// The framework's own JSON reader and writer. Its number typing and output form are part of the
// save format and of the backend's request keys, so it is deliberately not a general library:
//  - reading: numbers are typed by their text (a "." makes a 32-bit float; up to 9 characters a
//    32-bit integer; 10 or 11 characters a 32-bit integer when the magnitude fits, else 64-bit;
//    longer texts 64-bit); commas in objects and arrays are optional; text after the first
//    complete value is ignored; nesting deeper than MAX_DEPTH is not JSON.
//  - writing: members separated by ", " with no other spaces, every number through its 64-bit
//    float value with at most 15 significant digits, pure-ASCII output (other characters as
//    lower-case \u escapes).
// Text is UTF-8 in and out. Stateless and reentrant: safe on any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/Utils/JsonValue.h"

namespace TNCore::Utils {

class JsonSerializer {
public:
    static constexpr int TOKEN_NONE = 0;
    static constexpr int TOKEN_CURLY_OPEN = 1;
    static constexpr int TOKEN_CURLY_CLOSE = 2;
    static constexpr int TOKEN_SQUARED_OPEN = 3;
    static constexpr int TOKEN_SQUARED_CLOSE = 4;
    static constexpr int TOKEN_COLON = 5;
    static constexpr int TOKEN_COMMA = 6;
    static constexpr int TOKEN_STRING = 7;
    static constexpr int TOKEN_NUMBER = 8;
    static constexpr int TOKEN_TRUE = 9;
    static constexpr int TOKEN_FALSE = 10;
    static constexpr int TOKEN_NULL = 11;
    /// Initial capacity, in characters, of every text buffer the reader and writer create.
    static constexpr std::size_t BUILDER_CAPACITY = 2000;
    /// Deepest nesting of arrays and objects that reads or writes; deeper is a failure.
    static constexpr int MAX_DEPTH = 512;

    /// The decoded value, absent when the text is not JSON. Like the original reader this form
    /// ignores the number-parse flag at the top level: a text that is only a malformed number
    /// (such as 1e5) gives the zero of its type, while a malformed object, array or string gives
    /// absent.
    static JsonValue JsonDecode(std::string_view text);
    /// Same, reporting failure in `success` (true for a text that parsed).
    static JsonValue JsonDecode(std::string_view text, bool& success);
    /// Bytes read as 7-bit ASCII: every byte above 127 becomes '?'.
    static JsonValue JsonDecode(std::span<const std::uint8_t> bytes);

    /// JSON text of the value, or nullopt when it cannot be written (nesting deeper than
    /// MAX_DEPTH).
    static std::optional<std::string> JsonEncode(const JsonValue& value);
    /// Appends the JSON text of the value to `out`; false (with `out` partly written) on failure.
    static bool JsonEncodeTo(const JsonValue& value, std::string& out);

    /// The writer's form of one number: general form, at most 15 significant digits, "E+NN" /
    /// "E-NN" exponents from 1E+15 up and below 1E-04, NaN / Infinity / -Infinity.
    static void SerializeNumber(double value, std::string& out);
    /// The writer's form of one string, quotes included.
    static void SerializeString(std::string_view text, std::string& out);
};

}  // namespace TNCore::Utils
