#pragma once
// The application's version and version comparisons (not the engine's application object).

#include <string>

namespace TNCore::Utils {

class Application {
public:
    static constexpr const char* VERSION = "1.2.1.1101";

    /// The running version, "1.2.1.1101".
    static std::string GetApplicationVersion() { return VERSION; }
    /// The version with exactly `depth` dotted parts: cut after `depth` parts, or padded with
    /// ".0" per missing part; a depth of 1 or less gives the first part.
    static std::string GetApplicationVersion(int depth);
    /// Whether `version` comes before `versionToCompare`: their dotted parts compared in order as
    /// 32-bit integers, over the parts of `versionToCompare`. A part that one of them lacks, or
    /// that is not a number, counts as 0; equal versions give false.
    static bool PrecedesVersion(const std::string& version, const std::string& versionToCompare);
};

}  // namespace TNCore::Utils
