#pragma once
// The backend's consent record of a player (object type "gdpr_consent_record"): one element per
// consent the player answered. It arrives as a helper document of the player answer.

#include <cstdint>
#include <memory>

#include "settings/ServerObjectDocument.h"

namespace TNServer::Requests {

class GDPRConsentRecord : public ServerObjectDocument {
public:
    /// One consent answer. Its three keys are what the client uploads.
    class Element : public ServerObjectBase {
    public:
        static inline const char* const CONSENTED = "consented";
        static inline const char* const REFUSED = "refused";
        /// Consent id of the device's advertising-tracking setting.
        static inline const char* const DEVICE_CONSENT_ID = "device_constent";

        /// The consent data's version text, or DEVICE_CONSENT_ID.
        Text consentID;
        /// "consented" or "refused" from the client; the backend may also say "admin_revoked".
        Text status;
        /// When the player answered on the device, UTC epoch milliseconds.
        std::int64_t deviceTime = 0;

        void AddMappings() override;
    };

    Array<std::shared_ptr<Element>> consents;

    void AddMappings() override;
};

}  // namespace TNServer::Requests
