/*
 * Turns decoded JSON values into tagged bytes and back. The writer appends to one buffer; the
 * reader walks a byte span with a single position, so both sides must handle the same items in the
 * same order. Scalars, strings, lists and tables go through WriteValue and ReadValue, which
 * recurse into their children. Records and the outer tables are instead streamed by the caller,
 * header first and then exactly the announced entries. In the reader, each access passes through
 * Need, and one failure makes every later access fail as well.
 */
#include "backend/Cache/ObjectGraphSerializer.h"

#include <bit>
#include <cstring>
#include <limits>

namespace TNServer::Cache {

using TNCore::Utils::JsonList;
using TNCore::Utils::JsonMember;
using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;
using T = ObjectGraphSerializer::Tag;

// --- Writer -------------------------------------------------------------------------------------

void GraphWriter::U32(std::uint32_t v) {
    // The low byte goes first whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) m_buffer.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void GraphWriter::U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) m_buffer.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void GraphWriter::WriteHeader(const std::string& rootClass) {
    m_buffer.insert(m_buffer.end(), std::begin(ObjectGraphSerializer::MAGIC),
                    std::end(ObjectGraphSerializer::MAGIC));
    m_buffer.push_back(static_cast<std::uint8_t>(ObjectGraphSerializer::FORMAT_VERSION & 0xFF));
    m_buffer.push_back(static_cast<std::uint8_t>(ObjectGraphSerializer::FORMAT_VERSION >> 8));
    WriteString(rootClass);
}

void GraphWriter::WriteString(const std::string& text) {
    U32(static_cast<std::uint32_t>(text.size()));
    m_buffer.insert(m_buffer.end(), text.begin(), text.end());
}

// Writes the same bytes that open a table in WriteValue, so a caller can stream entries without
// building a JsonTable. Exactly `count` pairs of untagged key and value must follow, or the reader
// takes later bytes for entries.
void GraphWriter::WriteTableHeader(std::uint32_t count) {
    Tag(T::Table);
    U32(count);
}

void GraphWriter::WriteRecordHeader(const std::string& className) {
    Tag(T::Record);
    WriteString(className);
}

void GraphWriter::WriteValue(const JsonValue& value) {
    switch (value.GetKind()) {
        case JsonValue::Kind::Absent:
            Tag(T::Absent);
            break;
        case JsonValue::Kind::Bool:
            // The tag alone carries the truth value; no payload follows.
            Tag(*value.GetBool() ? T::True : T::False);
            break;
        case JsonValue::Kind::Int:
            Tag(T::Int);
            // The cast to unsigned keeps the bit pattern: -1 is stored as FF FF FF FF and the
            // reader's cast back gives -1 again.
            U32(static_cast<std::uint32_t>(*value.GetInt()));
            break;
        case JsonValue::Kind::Long:
            Tag(T::Long);
            U64(static_cast<std::uint64_t>(*value.GetLong()));
            break;
        case JsonValue::Kind::Float:
            Tag(T::Float);
            // The bits are copied, not converted, so negative zero and NaN payloads are kept: 1.0f
            // is 0x3F800000, stored as 00 00 80 3F.
            U32(std::bit_cast<std::uint32_t>(*value.GetFloat()));
            break;
        case JsonValue::Kind::Double:
            Tag(T::Double);
            U64(std::bit_cast<std::uint64_t>(*value.GetDouble()));
            break;
        case JsonValue::Kind::String:
            Tag(T::String);
            WriteString(*value.GetString());
            break;
        case JsonValue::Kind::List: {
            const JsonList& list = *value.GetList();
            Tag(T::List);
            U32(static_cast<std::uint32_t>(list.size()));
            for (const JsonValue& e : list) WriteValue(e);
            break;
        }
        case JsonValue::Kind::Table: {
            const JsonTable& table = *value.GetTable();
            WriteTableHeader(static_cast<std::uint32_t>(table.Size()));
            for (const JsonMember& m : table) {
                // Keys carry no string tag, so the smallest entry is a four-byte zero length and
                // one tag byte, the five bytes the reader's count check relies on.
                WriteString(m.key);
                WriteValue(m.value);
            }
            break;
        }
    }
}

// --- Reader -------------------------------------------------------------------------------------

bool GraphReader::Need(std::size_t count) {
    // Compares with what remains instead of adding to the position, which could wrap for a huge
    // count. The subtraction cannot wrap, because the position only advances over bytes already
    // checked here.
    if (m_failed || count > m_bytes.size() - m_pos) return Fail();
    return true;
}

bool GraphReader::U8(std::uint8_t& v) {
    if (!Need(1)) return false;
    v = m_bytes[m_pos++];
    return true;
}

bool GraphReader::U32(std::uint32_t& v) {
    if (!Need(4)) return false;
    v = 0;
    // Each byte is widened before the shift; a plain byte would promote to int, and the top one
    // could be shifted into the sign bit.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(m_bytes[m_pos++]) << (8 * i);
    return true;
}

bool GraphReader::U64(std::uint64_t& v) {
    if (!Need(8)) return false;
    v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(m_bytes[m_pos++]) << (8 * i);
    return true;
}

bool GraphReader::ReadHeader(std::string& rootClass) {
    // Four magic bytes and two version bytes are checked together; the class name after them
    // checks its own length.
    if (!Need(6)) return false;
    if (std::memcmp(m_bytes.data() + m_pos, ObjectGraphSerializer::MAGIC, 4) != 0) return Fail();
    m_pos += 4;
    const std::uint16_t version =
        static_cast<std::uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    // Only an exact match is accepted, so raising FORMAT_VERSION makes existing files unreadable
    // unless older versions are handled here.
    if (version != ObjectGraphSerializer::FORMAT_VERSION) return Fail();
    return ReadString(rootClass);
}

bool GraphReader::ReadString(std::string& out) {
    std::uint32_t size = 0;
    // The length is tested before the copy, so a claim of 4,000,000,000 bytes with 10 left fails
    // without allocating. A zero length is valid and gives an empty string.
    if (!U32(size) || !Need(size)) return false;
    out.assign(reinterpret_cast<const char*>(m_bytes.data() + m_pos), size);
    m_pos += size;
    return true;
}

// Leaves the reader at the first key. The caller then reads each key and value itself, as
// DecodeCacheRoot does for sections and their entries.
bool GraphReader::ReadTableHeader(std::uint32_t& count) {
    std::uint8_t tag = 0;
    if (!U8(tag)) return false;
    if (tag != static_cast<std::uint8_t>(T::Table)) return Fail();
    // Every entry takes at least five bytes (an empty key and a tag), so a larger count is a lie.
    if (!U32(count) || count > (m_bytes.size() - m_pos) / 5) return Fail();
    return true;
}

bool GraphReader::ReadRecordHeader(std::string& className) {
    std::uint8_t tag = 0;
    if (!U8(tag)) return false;
    if (tag != static_cast<std::uint8_t>(T::Record)) return Fail();
    return ReadString(className);
}

bool GraphReader::ReadValue(JsonValue& out) {
    return ReadValueAt(out, 0);
}

// Assigns `out` only once the whole value has been read, so a failure deep inside a list or table
// leaves the caller's value untouched.
bool GraphReader::ReadValueAt(JsonValue& out, int depth) {
    // The outermost value has depth 0, so depth 128 still passes and 129 fails. A nested list
    // costs only five bytes per level, so without this bound a small file could exhaust the call
    // stack.
    if (depth > ObjectGraphSerializer::MAX_DEPTH) return Fail();
    std::uint8_t tag = 0;
    if (!U8(tag)) return false;
    // Tag has a fixed underlying type, so casting any byte to it is defined; unknown values reach
    // the default case.
    switch (static_cast<T>(tag)) {
        case T::Absent:
            out = JsonValue();
            return true;
        case T::False:
            out = JsonValue(false);
            return true;
        case T::True:
            out = JsonValue(true);
            return true;
        case T::Int: {
            std::uint32_t v = 0;
            if (!U32(v)) return false;
            out = JsonValue(static_cast<std::int32_t>(v));
            return true;
        }
        case T::Long: {
            std::uint64_t v = 0;
            if (!U64(v)) return false;
            out = JsonValue(static_cast<std::int64_t>(v));
            return true;
        }
        case T::Float: {
            std::uint32_t v = 0;
            if (!U32(v)) return false;
            out = JsonValue(std::bit_cast<float>(v));
            return true;
        }
        case T::Double: {
            std::uint64_t v = 0;
            if (!U64(v)) return false;
            out = JsonValue(std::bit_cast<double>(v));
            return true;
        }
        case T::String: {
            std::string s;
            if (!ReadString(s)) return false;
            out = JsonValue(std::move(s));
            return true;
        }
        case T::List: {
            std::uint32_t count = 0;
            // Every element takes at least its tag byte.
            if (!U32(count) || count > m_bytes.size() - m_pos) return Fail();
            JsonList list;
            list.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                JsonValue e;
                if (!ReadValueAt(e, depth + 1)) return false;
                list.push_back(std::move(e));
            }
            out = JsonValue(std::move(list));
            return true;
        }
        case T::Table: {
            std::uint32_t count = 0;
            // With 23 bytes left, a count of 4 passes (23 / 5 = 4) and 5 is refused before the
            // loop starts.
            if (!U32(count) || count > (m_bytes.size() - m_pos) / 5) return Fail();
            JsonTable table;
            for (std::uint32_t i = 0; i < count; ++i) {
                std::string key;
                JsonValue v;
                if (!ReadString(key) || !ReadValueAt(v, depth + 1)) return false;
                // A repeated key would make the table differ from what was written.
                if (table.Contains(key)) return Fail();
                table.Set(key, std::move(v));
            }
            out = JsonValue(std::move(table));
            return true;
        }
        // A record is valid only where the caller expects one and uses ReadRecordHeader; inside a
        // plain value it is refused like an unknown tag.
        case T::Record:
        default:
            return Fail();
    }
}

}  // namespace TNServer::Cache
