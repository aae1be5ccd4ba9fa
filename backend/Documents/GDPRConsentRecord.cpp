/*
 * Ties JSON keys to the consent record's fields: the record maps one list, and each element in it
 * maps its own three keys.
 */
#include "backend/Documents/GDPRConsentRecord.h"

namespace TNServer::Requests {

void GDPRConsentRecord::Element::AddMappings() {
    AddMapping("consent_id", &Element::consentID, true);
    AddMapping("status", &Element::status, true);
    AddMapping("device_time", &Element::deviceTime, true);
}

void GDPRConsentRecord::AddMappings() {
    ServerObjectDocument::AddMappings();
    AddMapping("consents", &GDPRConsentRecord::consents);
}

}  // namespace TNServer::Requests
