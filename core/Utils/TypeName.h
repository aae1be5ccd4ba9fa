#pragma once
// Readable full names of C++ types, in the dotted form scene objects are named with
// ("TNCore.Utils.RoutineHelper").

#include <string>
#include <typeinfo>

namespace TNCore::Utils {

/// The demangled, namespace-qualified name of the type with "::" written as ".".
std::string FullTypeName(const std::type_info& type);

}  // namespace TNCore::Utils
