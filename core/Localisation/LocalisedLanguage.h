#pragma once
// One parsed language file: its locale, its version, the nested text tree and the lists of
// texts by dotted path. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Utils/JsonValue.h"

namespace TNLocalisation::Localisation {

/// One level of the text tree: each name holds either a text or a nested table.
class TextTable {
public:
    struct Entry {
        std::string text;
        std::unique_ptr<TextTable> table;  ///< set for a nested group, else the entry is a text
    };
    std::map<std::string, Entry> entries;
};

class LocalisedLanguage {
public:
    /// Reads "text", "version" and "locale" of a decoded file. False with `error` set when the
    /// file is malformed; what was read before the fault stays.
    bool ParseJsonData(const TNCore::Utils::JsonValue& data, std::string& error);
    /// Fills `target` from a text tree; `path` is the dotted path of the tree's table.
    bool ParseRecursive(const TNCore::Utils::JsonTable& table, TextTable& target,
                        const std::string& path, std::string& error);

    /// The text of a dotted key; none when any part is missing or of the wrong kind.
    std::optional<std::string> GetString(const std::string& key) const;

    const TextTable& Strings() const { return m_strings; }
    const std::map<std::string, std::vector<std::string>>& Arrays() const { return m_arrays; }
    const std::string& ID() const { return m_id; }
    std::int32_t Version() const { return m_version; }
    /// Whether "locale" was read (a file without it is never registered).
    bool HasID() const { return m_hasId; }

private:
    TextTable m_strings;
    std::int32_t m_version = 0;
    std::string m_id;
    bool m_hasId = false;
    std::map<std::string, std::vector<std::string>> m_arrays;
};

}  // namespace TNLocalisation::Localisation
