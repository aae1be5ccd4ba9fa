/*
 * Splits dotted version text into parts, then either rebuilds the built-in version to a requested
 * depth or compares two versions part by part as integers. Both paths share the splitter, whose
 * list holds at least one part, so taking the first is valid even for empty text.
 */
#include "core/Utils/Application.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace TNCore::Utils {

namespace {

std::vector<std::string> SplitDots(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = text.find('.', start);
        // At the last part `dot` is npos, so the count exceeds what is left and substr takes the
        // rest.
        parts.push_back(text.substr(start, dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

std::int32_t PartValue(const std::vector<std::string>& parts, std::size_t index) {
    if (index >= parts.size()) return 0;
    std::int32_t value = 0;
    const std::string& part = parts[index];
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars stops at the first character it can't use, so without the end check "12b" would
    // read as 12 instead of 0.
    if (error != std::errc() || end != part.data() + part.size()) return 0;
    return value;
}

}  // namespace

std::string Application::GetApplicationVersion(int depth) {
    const std::vector<std::string> parts = SplitDots(VERSION);
    if (depth <= 1) return parts.front();
    std::string out = parts.front();
    for (int i = 1; i < depth; ++i) {
        out += '.';
        out +=
            static_cast<std::size_t>(i) < parts.size() ? parts[static_cast<std::size_t>(i)] : "0";
    }
    return out;
}

bool Application::PrecedesVersion(const std::string& version, const std::string& versionToCompare) {
    const std::vector<std::string> mine = SplitDots(version);
    const std::vector<std::string> theirs = SplitDots(versionToCompare);
    // Walks the compared version's parts; a shorter `version` reads its missing parts as 0
    // instead of past its end.
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        const std::int32_t a = PartValue(mine, i);
        const std::int32_t b = PartValue(theirs, i);
        if (a != b) return a < b;
    }
    return false;
}

}  // namespace TNCore::Utils
