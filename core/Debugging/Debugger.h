#pragma once
// The framework's debug logger. Its logging operations do nothing in this system: no log text is
// produced, stored or shown (problems worth seeing go to the engine log instead). What remains is
// a table formatter and a few helpers. Main thread only.

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/Utils/JsonValue.h"

namespace TNCore::Debugging {

class Debugger {
public:
    enum class Severity { MESSAGE = 1, WARNING = 16, ERROR = 256 };
    enum class Colour { WHITE = 0, RED = 1, BLUE = 2, GREEN = 3, YELLOW = 4, BLACK = 5 };

    static constexpr const char* WHITE = "C0C0C0FF";
    static constexpr const char* GREEN = "00FF00FF";
    static constexpr const char* BLUE = "00FFFFFF";
    static constexpr const char* YELLOW = "FFFF00FF";
    static constexpr const char* RED = "FF0000FF";
    static constexpr const char* BLACK = "000000FF";

    /// One log system.
    struct System {
        std::string name = "DEFAULT";
        std::vector<std::string> logs;
        bool enableLogging = false;
    };

    // Operations that do nothing.
    static void Init(const std::type_info& systemEnumeration) {}
    static void EnableDebugPopups(bool enabled) {}
    static void CloseFileStream() {}
    static void EnableAllSystems(bool enabled) {}
    static void SetLoggingLevel(Severity level) {}
    static void SetLoggingEnabled(int system, bool enabled) {}
    static void Log(const std::string& text, Severity severity, int system, Colour colour) {}
    static void Log(const std::string& text, int system = 0, Colour colour = Colour::WHITE) {}
    static void Warning(const std::string& text, int system = 0) {}
    static void Error(const std::string& text, int system = 0) {}
    static void Assert(bool condition, const std::string& message) {}
    static void LogHashtableAsJson(const Utils::JsonTable& table, int system = 0) {}
    static void PrintHashTableAsServerObject(const Utils::JsonTable& table, int system = 0) {}
    static void PrintDictionaryAsServerObject(const Utils::JsonTable& table, int system = 0) {}
    static void PrintHashTableKeys(const Utils::JsonTable& table, int system = 0) {}
    static void LogInternal(const std::string& text, int system = 0) {}
    static void ErrorInternal(const std::string& text, int system = 0) {}
    /// No logs are kept: always none.
    static const std::vector<std::string>* GetSystemLogs(int system) { return nullptr; }

    /// Remembers a stack-trace text to ignore.
    static void IgnoreStackTrace(const std::string& stackTrace);
    static const std::set<std::string>& IgnoredStackTraces();
    /// The colour constant of that name; a value outside the enumeration gives WHITE.
    static std::string GetColour(Colour colour);
    /// `level` tab characters; empty for 0 or less.
    static std::string GetTabs(int level);
    /// The table as indented text in a JSON-like layout, one tab per nesting level below
    /// `level`: keys in double quotes, absent values as null, nested tables and lists indented.
    static std::string ServerObjectAsString(const Utils::JsonTable& table, int level);
};

}  // namespace TNCore::Debugging
