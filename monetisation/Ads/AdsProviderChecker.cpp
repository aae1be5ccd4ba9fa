/*
 * CheckProvider asks and ProviderCanUseCallback advances the shared index on a refusal and asks
 * again, so with immediate answers the whole walk finishes inside BeginProviderChecks.
 */
#include "monetisation/Ads/AdsProviderChecker.h"

#include "monetisation/Ads/AdsProviderIronSource.h"

namespace TNAds::Ads {

void AdsProviderChecker::BeginProviderChecks(std::vector<std::string> providers,
                                             AvailableCallback callback) {
    // Both members must be stored before the check, because the answer can arrive inside
    // CheckProvider and reads them. The index is not reset here.
    m_providers = std::move(providers);
    m_providerAvailableCallback = std::move(callback);
    if (m_index >= 0 && static_cast<std::size_t>(m_index) < m_providers.size())
        CheckProvider(m_providers[static_cast<std::size_t>(m_index)]);
}

void AdsProviderChecker::CheckProvider(const std::string& name) {
    if (name == AdsProviderIronSource::PROVIDER_NAME)
        AdsProviderIronSource::CanUseProvider(
            [this](bool canUse) { ProviderCanUseCallback(canUse); });
    // Any other name is no provider of this game: the walk ends here.
}

void AdsProviderChecker::ProviderCanUseCallback(bool canUse) {
    const auto index = static_cast<std::size_t>(m_index);
    if (index >= m_providers.size()) return;
    // On acceptance the index stays on the chosen entry.
    if (canUse) {
        if (m_providerAvailableCallback) m_providerAvailableCallback(m_providers[index]);
        return;
    }
    ++m_index;
    if (static_cast<std::size_t>(m_index) < m_providers.size())
        CheckProvider(m_providers[static_cast<std::size_t>(m_index)]);
}

}  // namespace TNAds::Ads
