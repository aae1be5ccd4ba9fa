#pragma once
// App version numbers of two to four dot-separated decimal components (major, minor, build,
// revision), compared component by component. A missing build or revision counts as lower than
// any present value, so 1.2 comes before 1.2.0.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace TNServer::Cache {

class VersionNumber {
public:
    /// The components of `text`; none when it is not two to four dot-separated runs of decimal
    /// digits that each fit in 32 bits (signs, spaces and empty parts are refused).
    static std::optional<VersionNumber> Parse(std::string_view text);

    /// Negative, zero or positive as `a` is lower than, equal to or greater than `b`.
    static int Compare(const VersionNumber& a, const VersionNumber& b);
    friend bool operator<(const VersionNumber& a, const VersionNumber& b) {
        return Compare(a, b) < 0;
    }
    friend bool operator>(const VersionNumber& a, const VersionNumber& b) {
        return Compare(a, b) > 0;
    }
    friend bool operator==(const VersionNumber& a, const VersionNumber& b) {
        return Compare(a, b) == 0;
    }

    const std::vector<std::int32_t>& Components() const { return m_components; }

private:
    std::vector<std::int32_t> m_components;
};

}  // namespace TNServer::Cache
