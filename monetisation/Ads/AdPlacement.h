#pragma once
// What an ad provider reports with a reward or a click: the reward's name and amount and the
// placement it was shown at. The ads manager passes it on without reading it.

#include <cstdint>
#include <string>

namespace TNAds::Ads {

class AdPlacement {
public:
    AdPlacement() = default;
    AdPlacement(std::string placementName, std::string rewardName, std::int32_t rewardAmount)
        : m_rewardName(std::move(rewardName)),
          m_rewardAmount(rewardAmount),
          m_placementName(std::move(placementName)) {}

    const std::string& getRewardName() const { return m_rewardName; }
    std::int32_t getRewardAmount() const { return m_rewardAmount; }
    const std::string& getPlacementName() const { return m_placementName; }
    /// "placement : reward : amount".
    std::string ToString() const {
        return m_placementName + " : " + m_rewardName + " : " + std::to_string(m_rewardAmount);
    }

private:
    std::string m_rewardName;
    std::int32_t m_rewardAmount = 0;
    std::string m_placementName;
};

}  // namespace TNAds::Ads
