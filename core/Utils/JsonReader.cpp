// The reader half of JsonSerializer (the writer is in JsonWriter.cpp).
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Utils/JsonSerializer.h"
#include "core/Utils/TextEncoding.h"

namespace TNCore::Utils {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hexadecimal digits at p, or -1.
int ReadHex4(const char* p) {
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        int d = HexDigit(p[i]);
        if (d < 0) return -1;
        value = (value << 4) | d;
    }
    return value;
}

// Decimal integer: an optional leading sign, then at least one digit. False on overflow.
bool ParseInt64(std::string_view text, std::int64_t& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return false;
    // Accumulate as a negative number so INT64_MIN is reachable.
    std::int64_t value = 0;
    constexpr std::int64_t LIMIT = std::numeric_limits<std::int64_t>::min();
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (!IsDigit(c)) return false;
        int digit = c - '0';
        if (value < (LIMIT + digit) / 10) return false;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == LIMIT) return false;
        value = -value;
    }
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
    if (mantissaDigits == 0) return false;
    long exponent = 0;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            expNegative = text[i] == '-';
            ++i;
        }
        if (i == end) return false;
        while (i < end && IsDigit(text[i])) {
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (expNegative) exponent = -exponent;
    }
    if (i != end) return false;

    float value = 0.0f;
    auto result =
        std::from_chars(text.data() + begin, text.data() + end, value, std::chars_format::general);
    if (result.ptr != text.data() + end) return false;
    if (result.ec == std::errc::result_out_of_range) {
        if (firstNonZero < 0) {
            value = 0.0f;
        } else {
            // Decimal magnitude of the value: too large fails, too small reads as zero.
            long magnitude = static_cast<long>(integerDigits) - firstNonZero + exponent;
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

// The writer's scientific form of a number without a fractional digit ("1E+15", "-1E-05"): an
// optional "-", digits, an upper-case E, a sign and at least two digits. It reads as a float like
// any text with a point; other exponent texts without a point stay malformed integers.
bool IsWriterExponentForm(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t digits = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == digits || i >= text.size() || text[i] != 'E') return false;
    ++i;
    if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return false;
    ++i;
    const std::size_t exponent = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i == text.size() && i - exponent >= 2;
}

// Character classes of the reader, one table lookup per character.
enum : std::uint8_t { CLASS_WHITE = 1, CLASS_NUMBER = 2, CLASS_STRING_STOP = 4 };

constexpr std::array<std::uint8_t, 256> MakeClasses() {
    std::array<std::uint8_t, 256> t{};
    for (char c : {' ', '\t', '\n', '\r'}) t[static_cast<unsigned char>(c)] |= CLASS_WHITE;
    for (char c : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '-', '.', 'e', 'E'}) {
        t[static_cast<unsigned char>(c)] |= CLASS_NUMBER;
    }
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
    int fraction = -1;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (IsDigit(c)) {
            if (++digits > 18) return false;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            if (fraction >= 0) ++fraction;
        } else if (c == '.' && fraction < 0) {
            fraction = 0;
        } else {
            return false;
        }
    }
    if (digits == 0 || fraction < 0 || fraction > 10 || mantissa > (1u << 24)) return false;
    float value = static_cast<float>(mantissa) / POW10[fraction];
    out = negative ? -value : value;
    return true;
}

class Reader {
public:
    Reader(const char* text, std::size_t length) : m_s(text), m_len(length) {}

    JsonValue ParseValue(std::size_t& pos, bool& success) {
        EatWhitespace(pos);
        JsonValue value;
        if (pos < m_len && (m_s[pos] == '{' || m_s[pos] == '['))
            ParseContainerInto(pos, success, value);
        else
            ParseScalarInto(pos, success, value);
        return value;
    }

private:
    // At a "{" or "[" (white space skipped). The container is read into its own storage, then
    // placed in `out`. False (and nothing placed) when it does not read whole.
    bool ParseContainerInto(std::size_t& pos, bool& success, JsonValue& out) {
        if (m_s[pos++] == '{') {
            std::vector<JsonMember> members;
            if (!ParseObject(pos, success, members)) return false;
            out.Emplace<JsonTable>(std::move(members));
        } else {
            JsonList list;
            if (!ParseArray(pos, success, list)) return false;
            out.Emplace<JsonList>(std::move(list));
        }
        return true;
    }

    // Containers are read straight into their own vector, sized at the first item to what the
    // last container of that kind at that depth held: documents repeat shapes (the elements of
    // a list are mostly alike), so most are allocated once at their exact size and no item is
    // moved. A vector left much larger than its items is fitted once read.
    static constexpr std::size_t SHAPE_DEPTHS = 64;
    static constexpr std::size_t FIRST_CAPACITY = 4;

    std::uint32_t& LastSizeAt(std::array<std::uint32_t, SHAPE_DEPTHS>& sizes) const {
        return sizes[std::min<std::size_t>(static_cast<std::size_t>(m_depth), SHAPE_DEPTHS - 1)];
    }

    template <typename Item>
    static void ReserveForFirst(std::vector<Item>& items, std::uint32_t lastSize) {
        if (items.capacity() == 0) items.reserve(lastSize > 0 ? lastSize : FIRST_CAPACITY);
    }

    template <typename Item>
    static void Fit(std::vector<Item>& items) {
        if (items.capacity() - items.size() > items.size() / 4 + 2) items.shrink_to_fit();
    }

    // Length and the first and last bytes of a key, mixed: the tag picks the key's bit in its
    // object's filter of keys seen.
    static std::uint64_t KeyTag(const std::string& key) {
        // Fixed-size loads only (a variable memcpy stalls the load that follows it); short keys
        // are covered by overlapping ones.
        const char* d = key.data();
        const std::size_t n = key.size();
        std::uint64_t head = 0, tail = 0;
        if (n >= 8) {
            std::memcpy(&head, d, 8);
            std::memcpy(&tail, d + n - 8, 8);
        } else if (n >= 4) {
            std::uint32_t a = 0, b = 0;
            std::memcpy(&a, d, 4);
            std::memcpy(&b, d + n - 4, 4);
            head = a;
            tail = b;
        } else if (n > 0) {
            head = static_cast<unsigned char>(d[0]) |
                   (static_cast<std::uint64_t>(static_cast<unsigned char>(d[n / 2])) << 8) |
                   (static_cast<std::uint64_t>(static_cast<unsigned char>(d[n - 1])) << 16);
        }
        return (head ^ (tail * 0x9E3779B97F4A7C15ull)) + n * 0xC2B2AE3D27D4EB4Full;
    }

    // Any value but an object or array (white space skipped), written straight into `out`.
    void ParseScalarInto(std::size_t& pos, bool& success, JsonValue& out) {
        std::size_t after = pos;
        switch (TokenAt(after)) {
            case JsonSerializer::TOKEN_STRING:
                pos = after;
                ParseStringBody(pos, success, out.Emplace<std::string>());
                if (!success) out = JsonValue();
                return;
            case JsonSerializer::TOKEN_NUMBER:
                ParseNumber(pos, success, out);
                return;
            case JsonSerializer::TOKEN_TRUE:
                pos = after;
                out.Emplace<bool>(true);
                return;
            case JsonSerializer::TOKEN_FALSE:
                pos = after;
                out.Emplace<bool>(false);
                return;
            case JsonSerializer::TOKEN_NULL:
                pos = after;
                return;
            default:
                success = false;
                return;
        }
    }

    // Called after the "{"; fills `members` when the object reads whole.
    bool ParseObject(std::size_t& pos, bool& success, std::vector<JsonMember>& members) {
        if (++m_depth > JsonSerializer::MAX_DEPTH) {
            success = false;
            return false;
        }
        std::uint32_t& lastSize = LastSizeAt(m_objectSizes);
        // Keys of a large object, for the duplicate check; built only when needed.
        KeyIndex bigIndex;
        // One bit per key tag seen in this object: a key whose bit is clear is new, which spares
        // most members of small objects the comparison with every earlier key.
        std::uint64_t seenTags = 0;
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
            if (token == JsonSerializer::TOKEN_CURLY_CLOSE) {
                pos = after;
                break;
            }
            // Nested containers are read into vectors of their own, so the member stays put
            // while its value is read.
            ReserveForFirst(members, lastSize);
            JsonMember& member = members.emplace_back();
            // Whatever the token, its first character is taken as the key's opening quote.
            ++pos;
            ParseStringBody(pos, success, member.key);
            if (!success) break;
            EatWhitespace(pos);
            if (pos >= m_len || m_s[pos] != ':') {
                success = false;
                break;
            }
            ++pos;
            EatWhitespace(pos);
            if (pos < m_len && (m_s[pos] == '{' || m_s[pos] == '[')) {
                if (!ParseContainerInto(pos, success, member.value)) break;
            } else {
                ParseScalarInto(pos, success, member.value);
                if (!success) break;
            }
            const std::size_t slot = members.size() - 1;
            const std::size_t existing = FindMember(members, slot, bigIndex, seenTags);
            if (existing != slot) {
                // A repeated key keeps the last value at the position of its first appearance.
                members[existing].value = std::move(member.value);
                members.pop_back();
            }
        }
        --m_depth;
        if (success) {
            lastSize = static_cast<std::uint32_t>(members.size());
            Fit(members);
        }
        return success;
    }

    // Index of an earlier member [0, slot) with the key of member `slot`, or `slot` itself when
    // the key is new.
    struct KeyIndex {
        std::unique_ptr<std::unordered_map<std::string_view, std::size_t>> map;
        const JsonMember* data = nullptr;  // the storage the views point into
    };

    static std::size_t FindMember(const std::vector<JsonMember>& members, std::size_t slot,
                                  KeyIndex& bigIndex, std::uint64_t& seenTags) {
        constexpr std::size_t LINEAR_LIMIT = 32;
        const std::string& key = members[slot].key;
        if (slot < LINEAR_LIMIT) {
            const std::uint64_t tag = KeyTag(key);
            const std::uint64_t bit = std::uint64_t{1} << ((tag * 0x9E3779B97F4A7C15ull) >> 58);
            const bool maybeSeen = (seenTags & bit) != 0;
            seenTags |= bit;
            if (!maybeSeen) return slot;
            for (std::size_t i = 0; i < slot; ++i) {
                if (members[i].key == key) return i;
            }
            return slot;
        }
        // Views into the keys dangle once the vector grows, so the index is rebuilt then.
        if (!bigIndex.map || bigIndex.data != members.data()) {
            bigIndex.map = std::make_unique<std::unordered_map<std::string_view, std::size_t>>();
            for (std::size_t i = 0; i < slot; ++i) bigIndex.map->emplace(members[i].key, i);
            bigIndex.data = members.data();
        }
        auto [it, inserted] = bigIndex.map->emplace(key, slot);
        return inserted ? slot : it->second;
    }

    // Called after the "["; fills `list` when the array reads whole.
    bool ParseArray(std::size_t& pos, bool& success, JsonList& list) {
        if (++m_depth > JsonSerializer::MAX_DEPTH) {
            success = false;
            return false;
        }
        std::uint32_t& lastSize = LastSizeAt(m_arraySizes);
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
            ReserveForFirst(list, lastSize);
            JsonValue& element = list.emplace_back();
            if (m_s[pos] == '{' || m_s[pos] == '[') {
                if (!ParseContainerInto(pos, success, element)) break;
            } else {
                ParseScalarInto(pos, success, element);
                if (!success) break;
            }
        }
        --m_depth;
        if (success) {
            lastSize = static_cast<std::uint32_t>(list.size());
            Fit(list);
        }
        return success;
    }

    // Called after the opening quote; reads up to and including the closing quote.
    void ParseStringBody(std::size_t& pos, bool& success, std::string& out) {
        // Fast path: no escape before the closing quote.
        std::size_t scan = pos;
        unsigned char seen = 0;  // any byte above 127 sets the top bit
        while (scan < m_len && !(ClassOf(m_s[scan]) & CLASS_STRING_STOP)) {
            seen |= static_cast<unsigned char>(m_s[scan]);
            ++scan;
        }
        if (scan >= m_len) {
            success = false;
            pos = m_len;
            return;
        }
        if (m_s[scan] == '"') {
            // clear and append: a lighter path through std::string than assign's, which must
            // allow for the source lying inside the string itself.
            out.clear();
            out.append(m_s + pos, scan - pos);
            pos = scan + 1;
            if (seen & 0x80) RepairUtf8(out);
            return;
        }
        ParseEscapedString(pos, scan, seen, success, out);
    }

    // The rest of ParseStringBody from the first backslash at `scan`; kept out of line so the
    // common plain string pays for none of its registers.
    [[gnu::noinline]] void ParseEscapedString(std::size_t& pos, std::size_t scan,
                                              unsigned char seen, bool& success, std::string& out) {
        // Escapes never decode longer than they are written, so the text up to the closing
        // quote bounds the result: it is decoded straight into `out`, allocated once.
        std::size_t close = scan;
        while (close < m_len && m_s[close] != '"') close += m_s[close] == '\\' ? 2 : 1;
        if (close >= m_len) {
            success = false;
            pos = m_len;
            return;
        }
        out.clear();
        out.reserve(close - pos);
        out.append(m_s + pos, scan - pos);
        pos = scan;
        while (true) {
            if (pos >= m_len) {
                success = false;
                return;
            }
            char c = m_s[pos++];
            if (c == '"') break;
            if (c != '\\') {
                // A run of plain characters is appended whole.
                std::size_t run = pos - 1;
                while (pos < m_len && !(ClassOf(m_s[pos]) & CLASS_STRING_STOP)) ++pos;
                for (std::size_t i = run; i < pos; ++i) seen |= static_cast<unsigned char>(m_s[i]);
                out.append(m_s + run, pos - run);
                continue;
            }
            if (pos >= m_len) {
                success = false;
                return;
            }
            c = m_s[pos++];
            switch (c) {
                case '"':
                    out.push_back('"');
                    break;
                case '\\':
                    out.push_back('\\');
                    break;
                case '/':
                    out.push_back('/');
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u': {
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
                        std::uint32_t cp = 0x10000u +
                                           ((static_cast<std::uint32_t>(unit) - 0xD800u) << 10) +
                                           (static_cast<std::uint32_t>(low) - 0xDC00u);
                        TextEncoding::AppendUtf8(cp, out);
                    } else if ((unit & 0xFC00) == 0xDC00) {
                        success = false;  // a low surrogate on its own
                        return;
                    } else {
                        TextEncoding::AppendUtf8(static_cast<std::uint32_t>(unit), out);
                    }
                    break;
                }
                default:
                    // An unknown escape is dropped with its backslash; after a character beyond
                    // ASCII that is the whole character, not only its first byte.
                    if (static_cast<unsigned char>(c) >= 0x80) {
                        std::uint32_t cp = 0;
                        std::size_t length = TextEncoding::DecodeUtf8(
                            std::string_view(m_s + pos - 1, m_len - (pos - 1)), cp);
                        if (length > 1) pos += length - 1;
                    }
                    break;
            }
        }
        // Escapes always give whole characters, so only copied bytes can be malformed.
        if (seen & 0x80) RepairUtf8(out);
    }

    // Malformed UTF-8 becomes U+FFFD, one for each byte that is not part of a valid sequence (as
    // the writer escapes it), so a value read is always valid text.
    static void RepairUtf8(std::string& text) {
        std::size_t i = 0;
        std::uint32_t cp = 0;
        while (i < text.size()) {
            if (static_cast<unsigned char>(text[i]) < 0x80) {
                ++i;
                continue;
            }
            std::size_t length = TextEncoding::DecodeUtf8(std::string_view(text).substr(i), cp);
            if (length == 0) {
                text = TextEncoding::SanitiseUtf8(text);
                return;
            }
            i += length;
        }
    }

    // Called at the number's first character.
    void ParseNumber(std::size_t& pos, bool& success, JsonValue& out) const {
        if (!ParseCommonNumber(pos, out)) ParseOtherNumber(pos, success, out);
    }

    // Any number text ParseCommonNumber does not take; out of line like ParseEscapedString.
    [[gnu::noinline]] void ParseOtherNumber(std::size_t& pos, bool& success, JsonValue& out) const {
        const char* s = m_s;
        const std::size_t len = m_len;
        std::size_t end = pos;
        bool hasPoint = false;
        while (end < len && (ClassOf(s[end]) & CLASS_NUMBER)) {
            hasPoint |= s[end] == '.';
            ++end;
        }
        std::string_view text(s + pos, end - pos);
        pos = end;
        if (hasPoint || IsWriterExponentForm(text)) {
            float value = 0.0f;
            if (!ParseSimpleFloat(text, value) && !ParseFloat(text, value)) {
                success = false;
                value = 0.0f;
            }
            out.Emplace<float>(value);
            return;
        }
        std::int64_t value = 0;
        bool parsed = ParseInt64(text, value);
        if (!parsed) {
            success = false;
            value = 0;
        }
        if (text.size() < 10 ||
            (text.size() <= 11 && value >= -2147483647LL && value <= 2147483647LL)) {
            out.Emplace<std::int32_t>(static_cast<std::int32_t>(value));
        } else {
            out.Emplace<std::int64_t>(value);
        }
    }

    // The common number texts in one pass: an optional "-", digits and an optional point with
    // digits, read as ParseNumber's general path reads them (integers of up to 18 digits, floats
    // that ParseSimpleFloat takes). False, with nothing read, for any other text.
    bool ParseCommonNumber(std::size_t& pos, JsonValue& out) const {
        const char* s = m_s;
        const std::size_t len = m_len;
        std::size_t p = pos;
        const bool negative = s[p] == '-';
        if (negative) ++p;
        std::uint64_t mantissa = 0;
        int digits = 0, fraction = -1;
        while (p < len && IsDigit(s[p])) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(s[p] - '0');
            ++digits;
            ++p;
        }
        if (p < len && s[p] == '.') {
            fraction = 0;
            ++p;
            while (p < len && IsDigit(s[p])) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(s[p] - '0');
                ++digits;
                ++fraction;
                ++p;
            }
        }
        if (digits == 0 || digits > 18 || (p < len && (ClassOf(s[p]) & CLASS_NUMBER))) return false;
        if (fraction >= 0) {
            static constexpr float POW10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                              1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
            if (fraction > 10 || mantissa > (1u << 24)) return false;
            const float value = static_cast<float>(mantissa) / POW10[fraction];
            out.Emplace<float>(negative ? -value : value);
        } else {
            const std::int64_t value = negative ? -static_cast<std::int64_t>(mantissa)
                                                : static_cast<std::int64_t>(mantissa);
            const std::size_t size = p - pos;
            if (size < 10 || (size <= 11 && value >= -2147483647LL && value <= 2147483647LL))
                out.Emplace<std::int32_t>(static_cast<std::int32_t>(value));
            else
                out.Emplace<std::int64_t>(value);
        }
        pos = p;
        return true;
    }

    void EatWhitespace(std::size_t& pos) const {
        // Locals: a store through `pos` could otherwise alias m_len and force reloads.
        const char* s = m_s;
        const std::size_t len = m_len;
        std::size_t p = pos;
        while (p < len && (ClassOf(s[p]) & CLASS_WHITE)) ++p;
        pos = p;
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

    const char* m_s;
    std::size_t m_len;
    int m_depth = 0;
    // Member and element counts of the last object and array read at each depth.
    std::array<std::uint32_t, SHAPE_DEPTHS> m_objectSizes{};
    std::array<std::uint32_t, SHAPE_DEPTHS> m_arraySizes{};
};

}  // namespace

JsonValue JsonSerializer::JsonDecode(std::string_view text) {
    bool success = true;
    return JsonDecode(text, success);
}

JsonValue JsonSerializer::JsonDecode(std::string_view text, bool& success) {
    success = true;
    Reader reader(text.data(), text.size());
    std::size_t pos = 0;
    return reader.ParseValue(pos, success);
}

JsonValue JsonSerializer::JsonDecode(std::span<const std::uint8_t> bytes) {
    std::string text(bytes.size(), '?');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] < 128) text[i] = static_cast<char>(bytes[i]);
    }
    return JsonDecode(std::string_view(text));
}

}  // namespace TNCore::Utils
