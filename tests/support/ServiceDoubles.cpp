/*
 * Spells a bool as a word for the journal entries.
 */
#include "ServiceDoubles.h"

namespace TestSupport {
std::string Flag(bool value) {
    return value ? "true" : "false";
}
}  // namespace TestSupport
