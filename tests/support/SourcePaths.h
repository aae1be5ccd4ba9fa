#pragma once

#include <filesystem>

namespace TestSupport {

/// The repository root, for test data kept beside the tests. Not derived from __FILE__: compiler
/// caches may build with relative source paths, which makes __FILE__ relative to the build folder
/// rather than to the test's working folder.
std::filesystem::path SourceRoot();

}  // namespace TestSupport
