/*
 * Converts the VANTRO_SOURCE_DIR macro into the path that SourceRoot returns.
 */
#include "support/SourcePaths.h"

namespace TestSupport {

std::filesystem::path SourceRoot() {
    return VANTRO_SOURCE_DIR;
}

}  // namespace TestSupport
