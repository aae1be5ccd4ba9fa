#pragma once
// Who receives the consent manager's tracking decision besides the platform: the ads manager,
// which passes it to every ad provider.

namespace TNGDPR {

class ITrackingConsentReceiver {
public:
    virtual ~ITrackingConsentReceiver() = default;
    /// True when the player may be tracked.
    virtual void SetConsent(bool consented) = 0;
};

}  // namespace TNGDPR
