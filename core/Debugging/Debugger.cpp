/*
 * Formats JSON values as indented text by recursion: ServerObjectAsString and ListAsString write
 * the brackets and separators, and ValueAsString picks the form by kind, calling them back for
 * nested values one level deeper. An opening bracket is never indented, since it follows a key or
 * tabs already written. The remaining helpers look up colours and keep one process-wide set of
 * ignored stack traces.
 */
#include "core/Debugging/Debugger.h"

#include <cmath>
#include <cstdio>

namespace TNCore::Debugging {

namespace {

// Created at first use, so it is ready even for a call made during static initialisation.
std::set<std::string>& IgnoreSet() {
    static std::set<std::string> s_ignoreDebug;
    return s_ignoreDebug;
}

std::string ListAsString(const Utils::JsonList& list, int level);

std::string ValueAsString(const Utils::JsonValue& value, int level) {
    using Kind = Utils::JsonValue::Kind;
    switch (value.GetKind()) {
        case Kind::Absent:
            return "null";
        case Kind::Bool:
            return *value.GetBool() ? "true" : "false";
        case Kind::Int:
            return std::to_string(*value.GetInt());
        case Kind::Long:
            return std::to_string(*value.GetLong());
        case Kind::Float:
        case Kind::Double: {
            double d = 0;
            value.TryGetNumber(d);
            char buffer[32];
            // At most 15 significant digits and no trailing zeros: 0.1 prints as 0.1 and 2.0 as 2,
            // which looks the same as an integer.
            std::snprintf(buffer, sizeof buffer, "%.15g", d);
            return buffer;
        }
        case Kind::String:
            return "\"" + *value.GetString() + "\"";
        case Kind::List:
            return ListAsString(*value.GetList(), level);
        case Kind::Table:
            return Debugger::ServerObjectAsString(*value.GetTable(), level);
    }
    return "null";
}

std::string ListAsString(const Utils::JsonList& list, int level) {
    std::string out = "[\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        out += Debugger::GetTabs(level + 1) + ValueAsString(list[i], level + 1);
        // The last element gets no comma: 1 and 2 at level 0 give "[\n\t1,\n\t2\n]", and an empty
        // list gives "[\n]".
        out += i + 1 < list.size() ? ",\n" : "\n";
    }
    return out + Debugger::GetTabs(level) + "]";
}

}  // namespace

void Debugger::IgnoreStackTrace(const std::string& stackTrace) {
    IgnoreSet().insert(stackTrace);
}

const std::set<std::string>& Debugger::IgnoredStackTraces() {
    return IgnoreSet();
}

std::string Debugger::GetColour(Colour colour) {
    switch (colour) {
        case Colour::WHITE:
            return WHITE;
        case Colour::RED:
            return RED;
        case Colour::BLUE:
            return BLUE;
        case Colour::GREEN:
            return GREEN;
        case Colour::YELLOW:
            return YELLOW;
        case Colour::BLACK:
            return BLACK;
    }
    return WHITE;
}

std::string Debugger::GetTabs(int level) {
    // Without the check a negative level would convert to a huge length and std::string would
    // throw.
    return level > 0 ? std::string(level, '\t') : std::string();
}

std::string Debugger::ServerObjectAsString(const Utils::JsonTable& table, int level) {
    std::string out = "{\n";
    std::size_t i = 0;
    for (const Utils::JsonMember& member : table) {
        out += GetTabs(level + 1) + "\"" + member.key +
               "\" : " + ValueAsString(member.value, level + 1);
        // Counts before comparing: with two members, 1 < 2 writes a comma and 2 < 2 does not.
        out += ++i < table.Size() ? ",\n" : "\n";
    }
    return out + GetTabs(level) + "}";
}

}  // namespace TNCore::Debugging
