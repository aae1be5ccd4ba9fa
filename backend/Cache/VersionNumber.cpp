/*
 * Splits text at its dots into numeric components, giving up at the first bad part, and orders two
 * such lists numerically, so 1.10 comes after 1.9.
 */
#include "backend/Cache/VersionNumber.h"

#include <algorithm>

namespace TNServer::Cache {

std::optional<VersionNumber> VersionNumber::Parse(std::string_view text) {
    VersionNumber v;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Ten digits hold INT32_MAX and keep the sum below far inside 64 bits, so the range check
        // can wait until after the loop. A trailing dot, as in "1.2.", leaves start at the end of
        // the text and gives an empty part, refused here.
        if (part.empty() || part.size() > 10) return std::nullopt;
        std::int64_t value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value > INT32_MAX) return std::nullopt;
        v.m_components.push_back(static_cast<std::int32_t>(value));
        if (v.m_components.size() > 4) return std::nullopt;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // A lone number such as "7" parses cleanly up to here.
    if (v.m_components.size() < 2) return std::nullopt;
    return v;
}

int VersionNumber::Compare(const VersionNumber& a, const VersionNumber& b) {
    const std::size_t common = std::min(a.m_components.size(), b.m_components.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a.m_components[i] != b.m_components[i])
            return a.m_components[i] < b.m_components[i] ? -1 : 1;
    }
    // A component that one lacks counts lower than any the other has.
    if (a.m_components.size() == b.m_components.size()) return 0;
    return a.m_components.size() < b.m_components.size() ? -1 : 1;
}

}  // namespace TNServer::Cache
