#pragma once
// Holds the consent manager; it has no operations of its own.

#include "core/Locator/ServiceHandle.h"
#include "core/Revovavo.h"
#include "core/Services/IGDPRManager.h"

namespace TNCore {

class Revovavo::GDPRAccess {
public:
    explicit GDPRAccess(TNGDPR::IGDPRManager* gdprManager) : m_gdprManager(gdprManager) {}

private:
    ServiceHandle<TNGDPR::IGDPRManager> m_gdprManager;
};

}  // namespace TNCore
