// The writer half of JsonSerializer (the reader is in JsonReader.cpp).
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/Utils/JsonSerializer.h"
#include "core/Utils/TextEncoding.h"

namespace TNCore::Utils {

namespace {

// Output text written through a raw cursor into chunks, one capacity check per piece instead of
// one per character, and joined into the string once at the end: a large document is never
// copied by repeated growth.
class Output {
public:
    // The capacity sizes the first chunk only; later chunks hold CHUNK characters, or more when a
    // single piece needs it.
    explicit Output(std::string& text, std::size_t capacity = JsonSerializer::BUILDER_CAPACITY)
        : m_text(text) {
        NewChunk(capacity);
    }
    // The text reaches the string only here, appended after whatever it already held. A caller
    // must let the Output go out of scope before reading the string.
    ~Output() {
        std::size_t total = m_text.size() + m_used;
        for (const Chunk& chunk : m_full) total += chunk.used;
        m_text.reserve(total);
        for (const Chunk& chunk : m_full) m_text.append(chunk.data.get(), chunk.used);
        m_text.append(m_chunk.get(), m_used);
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Room for n more characters; write them at the returned pointer, then Commit.
    char* Reserve(std::size_t n) {
        // m_used never passes m_capacity, so the subtraction cannot wrap. A piece never spans two
        // chunks: when it does not fit, the rest of the current chunk stays empty and the chunk is
        // closed with its used count.
        if (m_capacity - m_used < n) {
            m_full.push_back(Chunk{std::move(m_chunk), m_used});
            NewChunk(std::max(n, CHUNK));
        }
        return m_chunk.get() + m_used;
    }
    // n may be less than was reserved but never more; without this call the next Reserve hands out
    // the same position again.
    void Commit(std::size_t n) { m_used += n; }
    void Put(char c) {
        *Reserve(1) = c;
        ++m_used;
    }
    void Append(const char* p, std::size_t n) {
        std::memcpy(Reserve(n), p, n);
        m_used += n;
    }
    // N counts the terminating zero, so "null" has N = 5 and 4 characters are appended.
    template <std::size_t N>
    void Literal(const char (&text)[N]) {
        Append(text, N - 1);
    }

private:
    static constexpr std::size_t CHUNK = 64 * 1024;
    struct Chunk {
        std::unique_ptr<char[]> data;
        std::size_t used;
    };
    void NewChunk(std::size_t capacity) {
        // The characters start uninitialised, which costs nothing because just the first m_used of
        // them are ever read.
        m_chunk.reset(new char[capacity]);
        m_capacity = capacity;
        m_used = 0;
    }

    std::string& m_text;
    // Closed chunks in writing order; the destructor relies on that order when joining them.
    std::vector<Chunk> m_full;
    std::unique_ptr<char[]> m_chunk;
    std::size_t m_capacity = 0;
    std::size_t m_used = 0;
};

void AppendEscapedUnit(std::uint32_t unit, Output& out) {
    static constexpr char HEX[] = "0123456789abcdef";
    char* p = out.Reserve(6);
    p[0] = '\\';
    p[1] = 'u';
    p[2] = HEX[(unit >> 12) & 0xF];
    p[3] = HEX[(unit >> 8) & 0xF];
    p[4] = HEX[(unit >> 4) & 0xF];
    p[5] = HEX[unit & 0xF];
    out.Commit(6);
}

// Characters 32..126 other than the quote and the backslash are written as they are.
constexpr std::array<bool, 256> MakePlain() {
    std::array<bool, 256> t{};
    for (int c = 32; c <= 126; ++c) t[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return t;
}
// Built at compile time and indexed by raw byte. Control characters, 127 and every byte from 128
// up are false, which sends them to the escaping code in WriteString.
constexpr std::array<bool, 256> PLAIN = MakePlain();

void WriteString(std::string_view text, Output& out) {
    out.Put('"');
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        // Copy the run of characters that need no escape in one go.
        const auto* run = p;
        while (p < end && PLAIN[*p]) ++p;
        if (p != run)
            out.Append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
        if (p >= end) break;
        unsigned char c = *p;
        const char* escape = nullptr;
        switch (c) {
            case '"':
                escape = "\\\"";
                break;
            case '\\':
                escape = "\\\\";
                break;
            case '\b':
                escape = "\\b";
                break;
            case '\f':
                escape = "\\f";
                break;
            case '\n':
                escape = "\\n";
                break;
            case '\r':
                escape = "\\r";
                break;
            case '\t':
                escape = "\\t";
                break;
            default:
                break;
        }
        if (escape) {
            // Each of the short escapes above is exactly two characters long.
            out.Append(escape, 2);
            ++p;
            continue;
        }
        if (c < 128) {
            AppendEscapedUnit(c, out);
            ++p;
            continue;
        }
        std::uint32_t cp = 0;
        std::size_t length = TextEncoding::DecodeUtf8(
            std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)),
            cp);
        if (length == 0) {
            AppendEscapedUnit(0xFFFD, out);  // a byte that is not UTF-8
            // Moves on by a single byte, so a valid sequence right after a bad byte is still
            // decoded.
            ++p;
            continue;
        }
        p += length;
        if (cp < 0x10000) {
            AppendEscapedUnit(cp, out);
        } else {
            // Above U+FFFF a character takes a surrogate pair. For U+1F600 the remainder is
            // 0xF600; its top bits 0x3D give d83d and its low ten bits 0x200 give de00.
            cp -= 0x10000;
            AppendEscapedUnit(0xD800 + (cp >> 10), out);
            AppendEscapedUnit(0xDC00 + (cp & 0x3FF), out);
        }
    }
    out.Put('"');
}

void WriteInteger(std::int64_t v, Output& out) {
    // The longest value, the minimum of the 64-bit range, takes 20 characters, so 24 always
    // suffice.
    char* p = out.Reserve(24);
    out.Commit(static_cast<std::size_t>(std::to_chars(p, p + 24, v).ptr - p));
}

void WriteNumber(double value, Output& out) {
    // NaN and the infinities become bare words here, so the conversions below see finite values
    // only.
    if (std::isnan(value)) {
        out.Literal("NaN");
        return;
    }
    if (std::isinf(value)) {
        if (value > 0) {
            out.Literal("Infinity");
        } else {
            out.Literal("-Infinity");
        }
        return;
    }
    // The bound keeps the cast to a 64-bit integer in range. 3.0 is written as 3, while 1e15
    // itself falls through and becomes 1E+15.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        // Whole numbers: exact, no decimal point, and -0 reads as 0.
        WriteInteger(static_cast<std::int64_t>(value), out);
        return;
    }
    // Same rules as printf's %.15G: scientific from 1E+15 up and below 1E-04.
    char* p = out.Reserve(32);
    // Fifteen significant digits with trailing zeros dropped: 0.1 + 0.2 is written as 0.3. The
    // longest results, such as a negative number with a three-digit exponent, stay below 32
    // characters.
    char* end = std::to_chars(p, p + 32, value, std::chars_format::general, 15).ptr;
    for (char* c = p; c != end; ++c) {
        if (*c == 'e') *c = 'E';
    }
    out.Commit(static_cast<std::size_t>(end - p));
}

// Walks one value recursively. A refused value leaves m_depth raised, so a Writer serves one
// document and is then dropped.
class Writer {
public:
    explicit Writer(Output& out) : m_out(out) {}

    // The kind decides which getter may be dereferenced, so each case must use the getter of its
    // own kind. False means the nesting is too deep, and it passes straight up through all open
    // containers.
    bool SerializeValue(const JsonValue& value) {
        switch (value.GetKind()) {
            case JsonValue::Kind::String:
                WriteString(*value.GetString(), m_out);
                return true;
            case JsonValue::Kind::Table:
                return SerializeObject(*value.GetTable());
            case JsonValue::Kind::List:
                return SerializeArray(*value.GetList());
            case JsonValue::Kind::Int:
                WriteInteger(*value.GetInt(), m_out);
                return true;
            case JsonValue::Kind::Long:
                // Every digit, at any size: the general form would round 16 digits and more to
                // a float text that reads back as another number of another kind.
                WriteInteger(*value.GetLong(), m_out);
                return true;
            case JsonValue::Kind::Float:
                // Widening is exact but shows the float's own error: 0.1f is written as
                // 0.100000001490116.
                WriteNumber(static_cast<double>(*value.GetFloat()), m_out);
                return true;
            case JsonValue::Kind::Double:
                WriteNumber(*value.GetDouble(), m_out);
                return true;
            case JsonValue::Kind::Absent:
                m_out.Literal("null");
                return true;
            case JsonValue::Kind::Bool:
                if (*value.GetBool()) {
                    m_out.Literal("true");
                } else {
                    m_out.Literal("false");
                }
                return true;
        }
        return false;
    }

private:
    bool SerializeObject(const JsonTable& table) {
        // Tables and lists share this count, and plain values do not add to it. Nesting of exactly
        // MAX_DEPTH is accepted; one level more is refused before its bracket is written.
        if (++m_depth > JsonSerializer::MAX_DEPTH) return false;
        m_out.Put('{');
        bool first = true;
        for (const JsonMember& member : table) {
            // There is a space after the comma but none after the colon, as in {"a":1, "b":[2,
            // 3]}. Members keep the table's iteration order.
            if (!first) m_out.Literal(", ");
            first = false;
            WriteString(member.key, m_out);
            m_out.Put(':');
            if (!SerializeValue(member.value)) return false;
        }
        m_out.Put('}');
        --m_depth;
        return true;
    }

    bool SerializeArray(const JsonList& list) {
        if (++m_depth > JsonSerializer::MAX_DEPTH) return false;
        m_out.Put('[');
        bool first = true;
        for (const JsonValue& element : list) {
            if (!first) m_out.Literal(", ");
            first = false;
            if (!SerializeValue(element)) return false;
        }
        m_out.Put(']');
        --m_depth;
        return true;
    }

    Output& m_out;
    int m_depth = 0;
};

}  // namespace

std::optional<std::string> JsonSerializer::JsonEncode(const JsonValue& value) {
    std::string out;
    out.reserve(BUILDER_CAPACITY);
    // A failed encoding leaves cut-off text in the local string, which is dropped here instead of
    // being returned.
    if (!JsonEncodeTo(value, out)) return std::nullopt;
    return out;
}

// Appends to out. On false, out still receives the text written before the nesting limit was hit,
// so the caller must discard it.
bool JsonSerializer::JsonEncodeTo(const JsonValue& value, std::string& out) {
    Output output(out);
    Writer writer(output);
    return writer.SerializeValue(value);
}

void JsonSerializer::SerializeNumber(double value, std::string& out) {
    // 32 is the largest piece WriteNumber reserves, so one small chunk is enough.
    Output output(out, 32);
    WriteNumber(value, output);
}

void JsonSerializer::SerializeString(std::string_view text, std::string& out) {
    // Room for the text and its two quotes; a second chunk is needed only when escapes lengthen
    // the text.
    Output output(out, text.size() + 2);
    WriteString(text, output);
}

}  // namespace TNCore::Utils
