#pragma once
// One walk of a waterfall list: asks each named provider in order whether it can be used and
// hands the first usable name to the callback. A name it does not know ends the walk without a
// provider (the entries after it are never examined), as does the end of the list.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TNAds::Ads {

class AdsProviderChecker {
public:
    using AvailableCallback = std::function<void(const std::string&)>;

    /// Stores the list and the callback and checks the entry at the current index (0).
    void BeginProviderChecks(std::vector<std::string> providers, AvailableCallback callback);
    /// Asks the named provider whether it can be used.
    void CheckProvider(const std::string& name);
    /// The provider's answer.
    void ProviderCanUseCallback(bool canUse);

    std::int32_t Index() const { return m_index; }

private:
    std::int32_t m_index = 0;
    AvailableCallback m_providerAvailableCallback;
    std::vector<std::string> m_providers;
};

}  // namespace TNAds::Ads
