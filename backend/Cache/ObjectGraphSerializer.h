#pragma once
// The object-graph serialiser of the document cache files: a self-delimiting, tagged binary
// encoding of the decoded JSON kinds plus a record (a class name and its body), led by a magic
// number, a format version and the class name of the root record. Every length and count is
// checked against the bytes that remain before anything is allocated, and nesting is bounded,
// so a damaged or hostile file is refused, never followed past its end.
//
// Layout (integers little-endian):
//   header  "VOGS" (4 bytes), format version (u16), root class name (string), root body (value)
//   string  u32 byte count, then the bytes
//   value   one tag byte, then its payload:
//           0 absent | 1 false | 2 true | 3 int32 (4) | 4 int64 (8) | 5 float (4) | 6 double (8)
//           7 string | 8 list: u32 count, values | 9 table: u32 count, (string key, value) pairs
//           10 record: string class name, value body
// Readers stop after the root; whatever follows it (the zero padding of the cache file) is
// ignored.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Utils/JsonValue.h"

namespace TNServer::Cache {

class ObjectGraphSerializer {
public:
    static constexpr std::uint8_t MAGIC[4] = {'V', 'O', 'G', 'S'};
    static constexpr std::uint16_t FORMAT_VERSION = 1;
    /// Deepest nesting of lists, tables and records a reader follows.
    static constexpr int MAX_DEPTH = 128;

    enum class Tag : std::uint8_t {
        Absent = 0,
        False = 1,
        True = 2,
        Int = 3,
        Long = 4,
        Float = 5,
        Double = 6,
        String = 7,
        List = 8,
        Table = 9,
        Record = 10,
    };
};

/// Appends the encoding to a growable buffer.
class GraphWriter {
public:
    /// Magic number, format version and root class name; the root body follows.
    void WriteHeader(const std::string& rootClass);
    void WriteValue(const TNCore::Utils::JsonValue& value);
    void WriteTableHeader(std::uint32_t count);
    void WriteString(const std::string& text);
    /// A record's tag and class name; its body value follows.
    void WriteRecordHeader(const std::string& className);

    std::vector<std::uint8_t>& Buffer() { return m_buffer; }

private:
    void Tag(ObjectGraphSerializer::Tag tag) { m_buffer.push_back(static_cast<std::uint8_t>(tag)); }
    void U32(std::uint32_t v);
    void U64(std::uint64_t v);

    std::vector<std::uint8_t> m_buffer;
};

/// Reads the encoding back from a byte range. Every read returns false (and leaves the reader
/// failed) on data that is cut short, of the wrong kind or nested too deeply.
class GraphReader {
public:
    explicit GraphReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    /// Checks the magic number and format version and reads the root class name.
    bool ReadHeader(std::string& rootClass);
    /// One value of the JSON kinds; a record inside it fails the read.
    bool ReadValue(TNCore::Utils::JsonValue& out);
    bool ReadTableHeader(std::uint32_t& count);
    bool ReadString(std::string& out);
    bool ReadRecordHeader(std::string& className);

    bool Failed() const { return m_failed; }
    std::size_t Position() const { return m_pos; }

private:
    bool ReadValueAt(TNCore::Utils::JsonValue& out, int depth);
    bool Need(std::size_t count);
    bool U8(std::uint8_t& v);
    bool U32(std::uint32_t& v);
    bool U64(std::uint64_t& v);
    bool Fail() {
        m_failed = true;
        return false;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    bool m_failed = false;
};

}  // namespace TNServer::Cache
