/*
 * Remembers the last switches applied and logs a set that differs from them. The first call passes
 * because nothing is remembered yet.
 */
#include "platform/desktop/DesktopUsageReporting.h"

namespace Platform {

void DesktopUsageReporting::Apply(const UsageReportingSwitches& switches) {
    if (m_current && *m_current == switches) return;
    // Stored even without a log, so the comparison does not depend on one.
    m_current = switches;
    if (!m_log) return;
    m_log->Append(SDK_NAME, "Apply",
                  {{"collectionEnabled", switches.collectionEnabled},
                   {"deviceStatisticsEnabled", switches.deviceStatisticsEnabled},
                   {"limitUserTracking", switches.limitUserTracking},
                   {"performanceReportingEnabled", switches.performanceReportingEnabled}});
}

}  // namespace Platform
