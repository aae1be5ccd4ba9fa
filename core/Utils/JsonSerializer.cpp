/*
 * Converts between JSON text and JsonValue trees. Decoding makes one Reader over the text and
 * descends recursively: a token is classified, then the matching parse method moves a shared
 * position past the value and clears a shared success flag on failure. Encoding makes one Writer
 * that walks the tree the same way, appends to a string supplied from outside and gives up by
 * returning false. Both directions count open containers against the same depth limit. Strings and
 * numbers use free helpers that favour a cheap common case and fall back to a general one. Encoded
 * strings are pure ASCII, with other characters written as escaped UTF-16 units.
 */
#include "core/Utils/JsonSerializer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <unordered_map>
#include <vector>

namespace TNCore::Utils {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Accepts both letter cases. The -1 for other characters is what lets ReadHex4 stop at the first
// bad digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hexadecimal digits at p, or -1.
int ReadHex4(const char* p) {
    // The caller must have checked that four characters are readable. Four digits give at most
    // 0xFFFF, so a valid result can never be mistaken for -1. For "00e9" the value goes 0, 0, 14,
    // 233.
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        int d = HexDigit(p[i]);
        if (d < 0) return -1;
        value = (value << 4) | d;
    }
    return value;
}

// Picks the shortest encoding for the code point: the first byte carries the length mark and the
// top bits, each later byte six more bits under 0x80. For example 0x20AC becomes E2 82 AC.
// Surrogates and out-of-range values are not checked here, so callers must combine surrogate pairs
// first.
void AppendUtf8(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decimal integer: an optional leading sign, then at least one digit. False on overflow.
bool ParseInt64(std::string_view text, std::int64_t& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Refuses empty text and a sign with nothing after it.
    if (i == text.size()) return false;
    // Accumulate as a negative number so INT64_MIN is reachable.
    std::int64_t value = 0;
    constexpr std::int64_t LIMIT = std::numeric_limits<std::int64_t>::min();
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (!IsDigit(c)) return false;
        int digit = c - '0';
        // Tests before multiplying, since signed overflow is undefined. Division truncates toward
        // zero, so the bound is exact: with value -922337203685477580 the digit 8 passes and lands
        // on the minimum, while the digit 9 gives a bound of -922337203685477579 and is refused.
        if (value < (LIMIT + digit) / 10) return false;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so 9223372036854775808 fails without a minus
        // sign and succeeds with one.
        if (value == LIMIT) return false;
        value = -value;
    }
    // The output is written on success only; a failed parse leaves the caller's variable as it
    // was.
    out = value;
    return true;
}

// Invariant float text: one sign either before or after the number, digits with an optional
// decimal point, an optional exponent.
bool ParseFloat(std::string_view text, float& out) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    bool negative = false;
    bool leadingSign = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        leadingSign = true;
        ++begin;
    }
    // A trailing sign counts only when there was no leading one: "1.5-" reads as -1.5, while
    // "-1.5-" keeps its last character and fails the shape check below.
    if (!leadingSign && end > begin && (text[end - 1] == '+' || text[end - 1] == '-')) {
        negative = text[end - 1] == '-';
        --end;
    }
    // Validate the shape ourselves: from_chars accepts forms (inf, nan, hex) we must refuse.
    std::size_t i = begin;
    int mantissaDigits = 0;
    int firstNonZero = -1;  // decimal exponent of the first significant digit, for range checks
    int digitIndex = 0;
    while (i < end && IsDigit(text[i])) {
        // The index counts digits from the left and passes over the point. In 0.0012 the first
        // nonzero digit has index 3, with one integer digit.
        if (firstNonZero < 0 && text[i] != '0') firstNonZero = digitIndex;
        ++mantissaDigits;
        ++digitIndex;
        ++i;
    }
    int integerDigits = digitIndex;
    if (i < end && text[i] == '.') {
        ++i;
        while (i < end && IsDigit(text[i])) {
            if (firstNonZero < 0 && text[i] != '0') firstNonZero = digitIndex;
            ++mantissaDigits;
            ++digitIndex;
            ++i;
        }
    }
    // Digits on one side of the point are enough, so "5." and ".5" pass here while a lone point
    // does not.
    if (mantissaDigits == 0) return false;
    long exponent = 0;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            expNegative = text[i] == '-';
            ++i;
        }
        // An exponent mark needs digits after it.
        if (i == end) return false;
        while (i < end && IsDigit(text[i])) {
            // Digits beyond this cap are still consumed but no longer added, so a very long
            // exponent cannot overflow the counter.
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (expNegative) exponent = -exponent;
    }
    // Leftover characters, such as a second point or a second sign, make the whole text invalid.
    if (i != end) return false;

    float value = 0.0f;
    // The sign is left out of the range because from_chars does not accept a leading plus; it is
    // applied at the end instead.
    auto result =
        std::from_chars(text.data() + begin, text.data() + end, value, std::chars_format::general);
    if (result.ptr != text.data() + end) return false;
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves value untouched on a range error and does not say whether the number
        // was too large or too small, so the digit positions gathered above decide. With no
        // nonzero digit the number is zero whatever its exponent.
        if (firstNonZero < 0) {
            value = 0.0f;
        } else {
            // Decimal magnitude of the value: too large fails, too small reads as zero.
            long magnitude = static_cast<long>(integerDigits) - firstNonZero + exponent;
            // The number lies between 10^(magnitude-1) and 10^magnitude. For 1.5e40 this is 1 - 0
            // + 40 = 41, which is too large and fails; for 1.5e-60 it is -59, which becomes zero.
            if (magnitude > 0) return false;
            value = 0.0f;
        }
    } else if (result.ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(value)) return false;
    out = negative ? -value : value;
    return true;
}

// Character classes of the reader, one table lookup per character.
enum : std::uint8_t { CLASS_WHITE = 1, CLASS_NUMBER = 2, CLASS_STRING_STOP = 4 };

// Classes are bits combined with OR, so one table can answer different questions about the same
// character. The index is cast to unsigned char because plain char may be signed, and bytes from
// 128 up would then give a negative index.
constexpr std::array<std::uint8_t, 256> MakeClasses() {
    std::array<std::uint8_t, 256> t{};
    for (char c : {' ', '\t', '\n', '\r'}) t[static_cast<unsigned char>(c)] |= CLASS_WHITE;
    // These are the characters that may occur anywhere in a number, not a grammar. ParseNumber
    // collects a run of them and the numeric parsers judge its shape.
    for (char c : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '-', '.', 'e', 'E'}) {
        t[static_cast<unsigned char>(c)] |= CLASS_NUMBER;
    }
    // The quote and the backslash are the two characters at which the plain scan of a string body
    // has to stop.
    t[static_cast<unsigned char>('"')] |= CLASS_STRING_STOP;
    t[static_cast<unsigned char>('\\')] |= CLASS_STRING_STOP;
    return t;
}
constexpr std::array<std::uint8_t, 256> CLASSES = MakeClasses();

inline std::uint8_t ClassOf(char c) {
    return CLASSES[static_cast<unsigned char>(c)];
}

// The common float text (optional "-", digits, ".", digits; few enough digits that the mantissa
// and the power of ten are exact floats) divides once, which IEEE rounds correctly. Anything else
// returns false and takes the general path.
bool ParseSimpleFloat(std::string_view text, float& out) {
    // Ten is the largest power listed because 10^10 is 2^10 times 9765625, and that odd factor
    // still fits a float's 24-bit significand. 10^11 would already be rounded.
    static constexpr float POW10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                      1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    std::uint64_t mantissa = 0;
    int digits = 0;
    // Stays at -1 until the point is seen, then counts the digits after it. It therefore also
    // detects a second point.
    int fraction = -1;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (IsDigit(c)) {
            // Eighteen digits keep the mantissa below 10^18, well inside 64 bits. Leading zeros
            // count toward the limit too.
            if (++digits > 18) return false;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            if (fraction >= 0) ++fraction;
        } else if (c == '.' && fraction < 0) {
            fraction = 0;
        } else {
            return false;
        }
    }
    // Up to 2^24 each integer is an exact float, so the single division below is the only rounding
    // step. For "12.25" the mantissa is 1225 and fraction is 2, giving 1225 / 100. Raising either
    // limit would break the correct rounding.
    if (digits == 0 || fraction < 0 || fraction > 10 || mantissa > (1u << 24)) return false;
    float value = static_cast<float>(mantissa) / POW10[fraction];
    out = negative ? -value : value;
    return true;
}

// Recursive descent over borrowed text. The position is passed by reference through the methods,
// and the success flag must be true on entry because the methods only ever clear it. After a
// failure the callers unwind without reading further.
class Reader {
public:
    Reader(const char* text, std::size_t length) : m_s(text), m_len(length) {}

    // Reads one value and leaves pos just past it, which is what the container loops rely on. A
    // failed read can return the same value as a null literal, so callers must look at success and
    // not at the result.
    JsonValue ParseValue(std::size_t& pos, bool& success) {
        EatWhitespace(pos);
        // The token is looked up on a copy, so pos still marks the value's first character and
        // each case chooses where to go on.
        std::size_t after = pos;
        switch (TokenAt(after)) {
            case JsonSerializer::TOKEN_STRING: {
                std::string s;
                pos = after;
                ParseStringBody(pos, success, s);
                if (!success) return JsonValue();
                return JsonValue(std::move(s));
            }
            case JsonSerializer::TOKEN_NUMBER:
                // Passes pos, not after: TokenAt has stepped over the first digit or the minus
                // sign, and that character is part of the number.
                return ParseNumber(pos, success);
            case JsonSerializer::TOKEN_CURLY_OPEN:
                pos = after;
                return ParseObject(pos, success);
            case JsonSerializer::TOKEN_SQUARED_OPEN:
                pos = after;
                return ParseArray(pos, success);
            case JsonSerializer::TOKEN_TRUE:
                pos = after;
                return JsonValue(true);
            case JsonSerializer::TOKEN_FALSE:
                pos = after;
                return JsonValue(false);
            case JsonSerializer::TOKEN_NULL:
                pos = after;
                return JsonValue();
            default:
                success = false;
                return JsonValue();
        }
    }

private:
    // Called after the "{".
    JsonValue ParseObject(std::size_t& pos, bool& success) {
        // Counted on entry, so MAX_DEPTH nested containers are accepted and the next one fails,
        // which bounds the recursion. The early return leaves the count raised, which has no
        // effect because the failure ends the whole read.
        if (++m_depth > JsonSerializer::MAX_DEPTH) {
            success = false;
            return JsonValue();
        }
        // The members of this object are the entries from start upward; those of enclosing objects
        // lie below. On each way out of the loop the stack is cut back to start, so the outer
        // object finds its own entries unchanged.
        const std::size_t start = m_members.size();
        // Keys of a large object, for the duplicate check; built only when needed.
        KeyIndex bigIndex;
        while (true) {
            EatWhitespace(pos);
            std::size_t after = pos;
            int token = TokenAt(after);
            if (token == JsonSerializer::TOKEN_NONE) {
                success = false;
                break;
            }
            // Commas are skipped like white space and are not counted.
            if (token == JsonSerializer::TOKEN_COMMA) {
                pos = after;
                continue;
            }
            if (token == JsonSerializer::TOKEN_CURLY_CLOSE) {
                pos = after;
                break;
            }
            // The member is built in place on the stack; nested containers push above it, so it
            // is addressed by index, never by reference, across the value's parse.
            const std::size_t slot = m_members.size();
            m_members.emplace_back();
            // Whatever the token, its first character is taken as the key's opening quote.
            ++pos;
            // Writing straight into the stack entry is fine here, because reading a string pushes
            // nothing onto m_members.
            ParseStringBody(pos, success, m_members[slot].key);
            if (!success) break;
            EatWhitespace(pos);
            if (pos >= m_len || m_s[pos] != ':') {
                success = false;
                break;
            }
            ++pos;
            // The value stays in a local variable while it is parsed, since a nested object may
            // reallocate m_members. A nested object removes its own entries before it returns, so
            // slot is the last entry again afterwards.
            JsonValue value = ParseValue(pos, success);
            if (!success) break;
            // Looked up after the value is parsed, so no view or reference into the stack has to
            // survive the nested parse. For {"a":1,"b":2,"a":3} the third member finds the first,
            // leaving a as 3 and then b as 2.
            std::size_t existing = FindMember(start, slot, bigIndex);
            if (existing == slot) {
                m_members[slot].value = std::move(value);
            } else {
                // A repeated key keeps the last value at the position of its first appearance.
                m_members[existing].value = std::move(value);
                // Nothing needs removing from the key index here: a repeated key was never
                // inserted under this slot.
                m_members.pop_back();
            }
        }
        --m_depth;
        if (!success) {
            m_members.resize(start);
            return JsonValue();
        }
        // Moves the finished members into a vector reserved for their exact number. The stack
        // keeps its capacity, so later objects can reuse it.
        std::vector<JsonMember> members;
        members.reserve(m_members.size() - start);
        std::move(m_members.begin() + static_cast<std::ptrdiff_t>(start), m_members.end(),
                  std::back_inserter(members));
        m_members.resize(start);
        return JsonValue(JsonTable(std::move(members)));
    }

    // Index of an earlier member of the object [start, slot) with the key of member `slot`, or
    // `slot` itself when the key is new.
    struct KeyIndex {
        // Held by pointer so that a small object pays for no hash table.
        std::unique_ptr<std::unordered_map<std::string_view, std::size_t>> map;
        const JsonMember* data = nullptr;  // the stack storage the views point into
    };

    // The member at slot must be the last one on the stack, with its key already filled in.
    // Earlier members have distinct keys, because repeats are removed as they are found.
    std::size_t FindMember(std::size_t start, std::size_t slot, KeyIndex& bigIndex) {
        constexpr std::size_t LINEAR_LIMIT = 32;
        const std::string& key = m_members[slot].key;
        // Short objects are compared one by one. The index is first built when 32 distinct members
        // precede the current one, and it is then filled with those 32.
        if (slot - start < LINEAR_LIMIT) {
            for (std::size_t i = start; i < slot; ++i) {
                if (m_members[i].key == key) return i;
            }
            return slot;
        }
        // Views into the stack's keys dangle once it grows, so the index is rebuilt then.
        if (!bigIndex.map || bigIndex.data != m_members.data()) {
            bigIndex.map = std::make_unique<std::unordered_map<std::string_view, std::size_t>>();
            for (std::size_t i = start; i < slot; ++i) bigIndex.map->emplace(m_members[i].key, i);
            bigIndex.data = m_members.data();
        }
        // A single emplace both looks up and registers: a new key is stored with its slot, while a
        // known key leaves the map alone and yields the earlier position.
        auto [it, inserted] = bigIndex.map->emplace(key, slot);
        return inserted ? slot : it->second;
    }

    // Called after the "[".
    JsonValue ParseArray(std::size_t& pos, bool& success) {
        // Arrays share the depth count with objects, so mixed nesting is limited as a whole.
        if (++m_depth > JsonSerializer::MAX_DEPTH) {
            success = false;
            return JsonValue();
        }
        // m_values follows the same stack rule as m_members: elements of this array sit from start
        // upward, and nested arrays cut theirs off before returning.
        const std::size_t start = m_values.size();
        while (true) {
            EatWhitespace(pos);
            std::size_t after = pos;
            int token = TokenAt(after);
            if (token == JsonSerializer::TOKEN_NONE) {
                success = false;
                break;
            }
            if (token == JsonSerializer::TOKEN_COMMA) {
                pos = after;
                continue;
            }
            if (token == JsonSerializer::TOKEN_SQUARED_CLOSE) {
                pos = after;
                break;
            }
            // Passes pos rather than after, because ParseValue reads the element's token again for
            // itself.
            JsonValue value = ParseValue(pos, success);
            if (!success) break;
            m_values.push_back(std::move(value));
        }
        --m_depth;
        if (!success) {
            m_values.resize(start);
            return JsonValue();
        }
        JsonList list;
        list.reserve(m_values.size() - start);
        std::move(m_values.begin() + static_cast<std::ptrdiff_t>(start), m_values.end(),
                  std::back_inserter(list));
        m_values.resize(start);
        return JsonValue(std::move(list));
    }

    // Called after the opening quote; reads up to and including the closing quote.
    void ParseStringBody(std::size_t& pos, bool& success, std::string& out) {
        // Fast path: no escape before the closing quote.
        std::size_t scan = pos;
        while (scan < m_len && !(ClassOf(m_s[scan]) & CLASS_STRING_STOP)) ++scan;
        // Neither a quote nor a backslash was found before the end, so the string is unterminated.
        if (scan >= m_len) {
            success = false;
            pos = m_len;
            return;
        }
        if (m_s[scan] == '"') {
            // The bytes are copied as they stand. Bytes of multi-byte UTF-8 characters are all 128
            // or above, so none can be taken for a quote or a backslash.
            out.assign(m_s + pos, scan - pos);
            pos = scan + 1;
            return;
        }
        m_scratch.clear();
        if (m_scratch.capacity() < JsonSerializer::BUILDER_CAPACITY) {
            m_scratch.reserve(JsonSerializer::BUILDER_CAPACITY);
        }
        // The part already scanned needs no decoding; the loop below starts at the first
        // backslash.
        m_scratch.append(m_s + pos, scan - pos);
        pos = scan;
        while (true) {
            if (pos >= m_len) {
                success = false;
                return;
            }
            char c = m_s[pos++];
            if (c == '"') break;
            if (c != '\\') {
                m_scratch.push_back(c);
                continue;
            }
            if (pos >= m_len) {
                success = false;
                return;
            }
            c = m_s[pos++];
            switch (c) {
                case '"':
                    m_scratch.push_back('"');
                    break;
                case '\\':
                    m_scratch.push_back('\\');
                    break;
                case '/':
                    m_scratch.push_back('/');
                    break;
                case 'b':
                    m_scratch.push_back('\b');
                    break;
                case 'f':
                    m_scratch.push_back('\f');
                    break;
                case 'n':
                    m_scratch.push_back('\n');
                    break;
                case 'r':
                    m_scratch.push_back('\r');
                    break;
                case 't':
                    m_scratch.push_back('\t');
                    break;
                case 'u': {
                    // pos never exceeds m_len, so the subtraction cannot wrap. This check is what
                    // permits ReadHex4 to read four characters.
                    if (m_len - pos < 4) {
                        success = false;
                        return;
                    }
                    int unit = ReadHex4(m_s + pos);
                    if (unit < 0) {
                        success = false;
                        return;
                    }
                    pos += 4;
                    // The mask keeps the top six bits, which are the same for all high surrogates,
                    // D800 to DBFF.
                    if ((unit & 0xFC00) == 0xD800) {
                        // A high surrogate must be followed by a "\u" escape of a low one.
                        if (m_len - pos < 6 || m_s[pos] != '\\' || m_s[pos + 1] != 'u') {
                            success = false;
                            return;
                        }
                        int low = ReadHex4(m_s + pos + 2);
                        if (low < 0 || (low & 0xFC00) != 0xDC00) {
                            success = false;
                            return;
                        }
                        pos += 6;
                        // Each half carries ten bits on top of an offset of 0x10000. The pair
                        // d83d, de00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                        std::uint32_t cp = 0x10000u +
                                           ((static_cast<std::uint32_t>(unit) - 0xD800u) << 10) +
                                           (static_cast<std::uint32_t>(low) - 0xDC00u);
                        AppendUtf8(cp, m_scratch);
                    } else if ((unit & 0xFC00) == 0xDC00) {
                        success = false;  // a low surrogate on its own
                        return;
                    } else {
                        AppendUtf8(static_cast<std::uint32_t>(unit), m_scratch);
                    }
                    break;
                }
                default:
                    break;  // an unknown escape is dropped with its backslash
            }
        }
        // Copied, not moved, so the scratch buffer keeps its memory for the next string with
        // escapes. The failure returns above leave out unassigned.
        out = m_scratch;
    }

    // Called at the number's first character.
    JsonValue ParseNumber(std::size_t& pos, bool& success) {
        // TokenAt reports a number only for a digit or a minus sign, so the run collected here is
        // never empty.
        std::size_t start = pos;
        bool hasPoint = false;
        while (pos < m_len && (ClassOf(m_s[pos]) & CLASS_NUMBER)) {
            hasPoint |= m_s[pos] == '.';
            ++pos;
        }
        std::string_view text(m_s + start, pos - start);
        // The point alone selects the float path, so 1.0 becomes a float and 1 an integer. "1.5e3"
        // reads as the float 1500.
        if (hasPoint) {
            float value = 0.0f;
            // The quick parser writes value only when it succeeds, so the general one starts from
            // a clean attempt.
            if (!ParseSimpleFloat(text, value) && !ParseFloat(text, value)) {
                success = false;
                return JsonValue(0.0f);
            }
            return JsonValue(value);
        }
        std::int64_t value = 0;
        bool parsed = ParseInt64(text, value);
        // The length of the text, sign and leading zeros included, helps choose the integer type.
        // Nine characters hold at most 999999999, so the cast to 32 bits loses nothing.
        if (text.size() < 10) {
            if (!parsed) {
                success = false;
                return JsonValue(std::int32_t{0});
            }
            return JsonValue(static_cast<std::int32_t>(value));
        }
        if (text.size() <= 11) {
            if (!parsed) {
                success = false;
                return JsonValue(std::int32_t{0});
            }
            // With ten or eleven characters the value decides: 2147483647 becomes a 32-bit integer
            // and 2147483648 a 64-bit one. The range is symmetric, so -2147483648 is kept as
            // 64-bit.
            if (value >= -2147483647LL && value <= 2147483647LL) {
                return JsonValue(static_cast<std::int32_t>(value));
            }
            return JsonValue(value);
        }
        if (!parsed) {
            success = false;
            return JsonValue(std::int64_t{0});
        }
        // Text of twelve or more characters gives a 64-bit integer whatever its value;
        // 000000000001 is one.
        return JsonValue(value);
    }

    void EatWhitespace(std::size_t& pos) const {
        while (pos < m_len && (ClassOf(m_s[pos]) & CLASS_WHITE)) ++pos;
    }

    // The token at pos (white space already skipped); moves pos past it. Nothing is consumed
    // for TOKEN_NONE.
    int TokenAt(std::size_t& pos) const {
        if (pos >= m_len) return JsonSerializer::TOKEN_NONE;
        switch (m_s[pos]) {
            case '{':
                ++pos;
                return JsonSerializer::TOKEN_CURLY_OPEN;
            case '}':
                ++pos;
                return JsonSerializer::TOKEN_CURLY_CLOSE;
            case '[':
                ++pos;
                return JsonSerializer::TOKEN_SQUARED_OPEN;
            case ']':
                ++pos;
                return JsonSerializer::TOKEN_SQUARED_CLOSE;
            case ',':
                ++pos;
                return JsonSerializer::TOKEN_COMMA;
            case '"':
                ++pos;
                return JsonSerializer::TOKEN_STRING;
            case ':':
                ++pos;
                return JsonSerializer::TOKEN_COLON;
            // Steps over one character only, enough to name the token; ParseNumber finds the end.
            // A plus sign or a point can occur inside a number but does not start one.
            case '-':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                ++pos;
                return JsonSerializer::TOKEN_NUMBER;
            default:
                break;
        }
        // The text is a view and need not end in a null character, so each comparison is first
        // checked against the characters left.
        std::size_t remaining = m_len - pos;
        if (remaining >= 5 && std::memcmp(m_s + pos, "false", 5) == 0) {
            pos += 5;
            return JsonSerializer::TOKEN_FALSE;
        }
        if (remaining >= 4) {
            if (std::memcmp(m_s + pos, "true", 4) == 0) {
                pos += 4;
                return JsonSerializer::TOKEN_TRUE;
            }
            if (std::memcmp(m_s + pos, "null", 4) == 0) {
                pos += 4;
                return JsonSerializer::TOKEN_NULL;
            }
        }
        return JsonSerializer::TOKEN_NONE;
    }

    // Borrowed: the text must stay alive and unchanged while the reader is in use.
    const char* m_s;
    std::size_t m_len;
    int m_depth = 0;
    // Members and elements of the objects and arrays being read, stacked so each container is
    // built once at its exact size.
    std::vector<JsonMember> m_members;
    std::vector<JsonValue> m_values;
    // Working space for strings with escapes. One buffer is enough, because reading a string never
    // starts another.
    std::string m_scratch;
};

void AppendEscapedUnit(std::uint32_t unit, std::string& out) {
    static constexpr char HEX[] = "0123456789abcdef";
    char buf[6] = {'\\',
                   'u',
                   HEX[(unit >> 12) & 0xF],
                   HEX[(unit >> 8) & 0xF],
                   HEX[(unit >> 4) & 0xF],
                   HEX[unit & 0xF]};
    out.append(buf, 6);
}

// Decodes one UTF-8 sequence at p (at most `available` bytes). Returns its length, or 0 when the
// bytes are not a valid sequence (overlong, surrogate, beyond U+10FFFF, truncated).
std::size_t DecodeUtf8(const unsigned char* p, std::size_t available, std::uint32_t& cp) {
    // At least one byte must be available. A result of 0 can leave cp partly built, so the caller
    // must not use it then.
    unsigned char b0 = p[0];
    std::size_t length;
    std::uint32_t min;
    // C0 and C1 could only begin overlong forms, and 80 to BF are continuation bytes, so neither
    // may lead a sequence.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (available < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // The lead byte alone does not exclude all bad sequences. E0 80 80 decodes to 0, below the
    // three-byte minimum; ED A0 80 gives the surrogate D800; F4 90 80 80 gives 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

// Appends directly to the target string while walking the tree. When a call returns false, the
// text written up to that point stays in the string.
class Writer {
public:
    explicit Writer(std::string& out) : m_out(out) {}

    bool SerializeValue(const JsonValue& value) {
        // The kind selects the getter, so each result is dereferenced only when the value holds
        // that type.
        switch (value.GetKind()) {
            case JsonValue::Kind::String:
                JsonSerializer::SerializeString(*value.GetString(), m_out);
                return true;
            case JsonValue::Kind::Table:
                return SerializeObject(*value.GetTable());
            case JsonValue::Kind::List:
                return SerializeArray(*value.GetList());
            case JsonValue::Kind::Int:
                AppendInteger(*value.GetInt());
                return true;
            case JsonValue::Kind::Long: {
                std::int64_t v = *value.GetLong();
                // Whole numbers below 10^15 are exact in the general form; larger ones go through
                // the 64-bit float like every other number.
                if (v > -1000000000000000LL && v < 1000000000000000LL) {
                    AppendInteger(v);
                } else {
                    // Precision is limited to 15 digits here: 1234567890123456789 is written as
                    // 1.23456789012346E+18.
                    JsonSerializer::SerializeNumber(static_cast<double>(v), m_out);
                }
                return true;
            }
            case JsonValue::Kind::Float:
                // Widening to double is exact, so the digits show the float's real value: 0.1
                // stored as a float is written as 0.100000001490116.
                JsonSerializer::SerializeNumber(static_cast<double>(*value.GetFloat()), m_out);
                return true;
            case JsonValue::Kind::Double:
                JsonSerializer::SerializeNumber(*value.GetDouble(), m_out);
                return true;
            case JsonValue::Kind::Absent:
                m_out.append("null");
                return true;
            case JsonValue::Kind::Bool:
                m_out.append(*value.GetBool() ? "true" : "false");
                return true;
        }
        return false;
    }

private:
    bool SerializeObject(const JsonTable& table) {
        // The same limit as in the reader, so a tree produced by decoding is not too deep to
        // encode.
        if (++m_depth > JsonSerializer::MAX_DEPTH) return false;
        m_out.push_back('{');
        bool first = true;
        for (const JsonMember& member : table) {
            // There is a space after the comma but none after the colon, as in {"a":1, "b":[2,
            // 3]}.
            if (!first) m_out.append(", ");
            first = false;
            JsonSerializer::SerializeString(member.key, m_out);
            m_out.push_back(':');
            if (!SerializeValue(member.value)) return false;
        }
        m_out.push_back('}');
        --m_depth;
        return true;
    }

    bool SerializeArray(const JsonList& list) {
        if (++m_depth > JsonSerializer::MAX_DEPTH) return false;
        m_out.push_back('[');
        bool first = true;
        for (const JsonValue& element : list) {
            if (!first) m_out.append(", ");
            first = false;
            if (!SerializeValue(element)) return false;
        }
        m_out.push_back(']');
        --m_depth;
        return true;
    }

    void AppendInteger(std::int64_t v) {
        // A 64-bit integer needs at most 20 characters with its sign, so to_chars cannot run out
        // of room.
        char buf[24];
        auto result = std::to_chars(buf, buf + sizeof buf, v);
        m_out.append(buf, result.ptr);
    }

    std::string& m_out;
    int m_depth = 0;
};

}  // namespace

JsonValue JsonSerializer::JsonDecode(std::string_view text) {
    bool success = true;
    return JsonDecode(text, success);
}

JsonValue JsonSerializer::JsonDecode(std::string_view text, bool& success) {
    // Set here because the reader only clears the flag; a value left over from an earlier call
    // must not count.
    success = true;
    Reader reader(text.data(), text.size());
    std::size_t pos = 0;
    return reader.ParseValue(pos, success);
}

JsonValue JsonSerializer::JsonDecode(std::span<const std::uint8_t> bytes) {
    // Treats the bytes as ASCII: each byte from 128 up stays a question mark, so a two-byte UTF-8
    // character turns into two of them and the length is unchanged.
    std::string text(bytes.size(), '?');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] < 128) text[i] = static_cast<char>(bytes[i]);
    }
    return JsonDecode(std::string_view(text));
}

std::optional<std::string> JsonSerializer::JsonEncode(const JsonValue& value) {
    std::string out;
    out.reserve(BUILDER_CAPACITY);
    // Partial output from a refused tree stays in the local string and is dropped, so the caller
    // gets either the full text or nothing.
    if (!JsonEncodeTo(value, out)) return std::nullopt;
    return out;
}

// Adds to whatever out already holds. On false the caller must discard the incomplete tail.
bool JsonSerializer::JsonEncodeTo(const JsonValue& value, std::string& out) {
    Writer writer(out);
    return writer.SerializeValue(value);
}

void JsonSerializer::SerializeNumber(double value, std::string& out) {
    // NaN and the infinities are handled before to_chars, which would spell them "nan" and "inf".
    if (std::isnan(value)) {
        out.append("NaN");
        return;
    }
    if (std::isinf(value)) {
        out.append(value > 0 ? "Infinity" : "-Infinity");
        return;
    }
    char buf[40];
    char* end;
    // The limit keeps the cast inside 64 bits. 3.0 is written as 3, while 1e15 takes the other
    // branch and becomes 1E+15.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        // Whole numbers: exact, no decimal point, and -0 reads as 0.
        end = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(value)).ptr;
    } else {
        // Same rules as printf's %.15G: scientific from 1E+15 up and below 1E-04.
        end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15).ptr;
        for (char* p = buf; p != end; ++p) {
            if (*p == 'e') *p = 'E';
        }
    }
    out.append(buf, end);
}

// Everything outside printable ASCII is escaped, so the result does not depend on how the output
// is later encoded. Each pass copies one plain run and then deals with the single character that
// ended it.
void JsonSerializer::SerializeString(std::string_view text, std::string& out) {
    out.push_back('"');
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        // Copy the run of characters that need no escape in one go.
        const auto* run = p;
        while (p < end && *p >= 32 && *p <= 126 && *p != '"' && *p != '\\') ++p;
        if (p != run) out.append(reinterpret_cast<const char*>(run), p - run);
        if (p >= end) break;
        unsigned char c = *p;
        switch (c) {
            case '"':
                out.append("\\\"");
                ++p;
                continue;
            case '\\':
                out.append("\\\\");
                ++p;
                continue;
            case '\b':
                out.append("\\b");
                ++p;
                continue;
            case '\f':
                out.append("\\f");
                ++p;
                continue;
            case '\n':
                out.append("\\n");
                ++p;
                continue;
            case '\r':
                out.append("\\r");
                ++p;
                continue;
            case '\t':
                out.append("\\t");
                ++p;
                continue;
            default:
                break;
        }
        if (c < 128) {
            AppendEscapedUnit(c, out);
            ++p;
            continue;
        }
        std::uint32_t cp = 0;
        std::size_t length = DecodeUtf8(p, static_cast<std::size_t>(end - p), cp);
        if (length == 0) {
            AppendEscapedUnit(0xFFFD, out);  // a byte that is not UTF-8
            // Advances by a single byte, so decoding can resume at the very next one. A stray 80
            // followed by the letter a loses only the 80.
            ++p;
            continue;
        }
        p += length;
        if (cp < 0x10000) {
            AppendEscapedUnit(cp, out);
        } else {
            // The reverse of the reader's pairing: 0x1F600 leaves 0xF600, whose upper ten bits
            // give d83d and lower ten bits de00.
            cp -= 0x10000;
            AppendEscapedUnit(0xD800 + (cp >> 10), out);
            AppendEscapedUnit(0xDC00 + (cp & 0x3FF), out);
        }
    }
    out.push_back('"');
}

}  // namespace TNCore::Utils
