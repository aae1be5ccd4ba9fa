#pragma once
// Holds the consent manager and answers its tracking decision.

#include "core/Locator/ServiceHandle.h"
#include "core/Revovavo.h"
#include "core/Services/IGDPRManager.h"

namespace TNCore {

class Revovavo::GDPRAccess {
public:
    explicit GDPRAccess(TNGDPR::IGDPRManager* gdprManager) : m_gdprManager(gdprManager) {}

    /// The consent manager's can-track decision; true (may track) when none is registered.
    bool CanTrack() const {
        auto* manager = m_gdprManager.Get();
        return manager ? manager->CanTrack() : true;
    }

private:
    ServiceHandle<TNGDPR::IGDPRManager> m_gdprManager;
};

}  // namespace TNCore
