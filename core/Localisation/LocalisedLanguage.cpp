/*
 * Turns a decoded language file into a tree of texts and a flat map of lists, and resolves dotted
 * keys against the tree. ParseJsonData checks the header values first and then hands the "text"
 * object to ParseRecursive, which calls itself for each nested group. GetString later walks the
 * same tree one key part at a time, while lists are found directly by their full path.
 */
#include "core/Localisation/LocalisedLanguage.h"

namespace TNLocalisation::Localisation {

using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

bool LocalisedLanguage::ParseJsonData(const JsonValue& data, std::string& error) {
    const JsonTable* root = data.GetTable();
    if (!root) {
        error = "the file is not a JSON object";
        return false;
    }
    const JsonValue* text = root->Find("text");
    const JsonTable* tree = text ? text->GetTable() : nullptr;
    if (!tree) {
        error = "\"text\" is missing or not an object";
        return false;
    }
    const JsonValue* version = root->Find("version");
    const std::int32_t* versionNumber = version ? version->GetInt() : nullptr;
    if (!versionNumber) {
        error = "\"version\" is missing or not a 32-bit integer";
        return false;
    }
    m_version = *versionNumber;
    const JsonValue* locale = root->Find("locale");
    const std::string* localeText = locale ? locale->GetString() : nullptr;
    if (!localeText) {
        error = "\"locale\" is missing or not a text";
        return false;
    }
    // Version and id are stored before the tree is parsed, so a fault inside the texts still
    // leaves a language that can be registered. A fault found earlier leaves HasID false.
    m_id = *localeText;
    m_hasId = true;
    return ParseRecursive(*tree, m_strings, std::string(), error);
}

// Texts sit in the tree under their own name, lists in one map under the whole path.
// {"Menu":{"Play":"Go","Tips":["a","b"]}} gives the entry "Play" inside the table of "Menu", and
// m_arrays["Menu.Tips"] with two texts.
bool LocalisedLanguage::ParseRecursive(const JsonTable& table, TextTable& target,
                                       const std::string& path, std::string& error) {
    for (const auto& member : table) {
        const std::string memberPath = path.empty() ? member.key : path + "." + member.key;
        if (const std::string* text = member.value.GetString()) {
            target.entries[member.key] = TextTable::Entry{*text, nullptr};
        } else if (const auto* list = member.value.GetList()) {
            std::vector<std::string> texts;
            texts.reserve(list->size());
            for (const JsonValue& element : *list) {
                const std::string* entry = element.GetString();
                if (!entry) {
                    error = "the list \"" + memberPath + "\" holds a value that is not a text";
                    return false;
                }
                texts.push_back(*entry);
            }
            // Stored only once all elements have passed, so a faulty list leaves no partial entry.
            m_arrays[memberPath] = std::move(texts);
        } else if (const JsonTable* group = member.value.GetTable()) {
            auto& entry = target.entries[member.key];
            entry.text.clear();
            entry.table = std::make_unique<TextTable>();
            // The group is already in the tree at this point, so members read before a nested
            // fault remain reachable.
            if (!ParseRecursive(*group, *entry.table, memberPath, error)) return false;
        } else {
            error = "\"" + memberPath + "\" is neither a text, a list nor a group";
            return false;
        }
    }
    return true;
}

// "Menu.Play" is split at index 4: "Menu" must be a group, then the search goes on from index 5
// and "Play" must be a text. Because each dot splits, a name that itself contains a dot cannot be
// reached.
std::optional<std::string> LocalisedLanguage::GetString(const std::string& key) const {
    if (key.empty()) return std::nullopt;
    const TextTable* table = &m_strings;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = key.find('.', start);
        // Without a further dot the length is npos, which takes the rest of the key.
        const std::string part = key.substr(start, dot == std::string::npos ? dot : dot - start);
        auto it = table->entries.find(part);
        if (it == table->entries.end()) return std::nullopt;
        if (dot == std::string::npos) {
            if (it->second.table) return std::nullopt;  // a group where a text is needed
            return it->second.text;
        }
        if (!it->second.table) return std::nullopt;  // a text where a group is needed
        table = it->second.table.get();
        start = dot + 1;
    }
}

}  // namespace TNLocalisation::Localisation
