#pragma once
// Errors the slicing core raises for calls made in the wrong state (programmer errors). Bad mesh
// data is never an error here: it is logged and left out of the cut.

#include <stdexcept>
#include <string>

namespace Gorvane::ObjectSlicer {

/// A call that the object's current state does not allow ("Object already sliced").
class InvalidOperationError : public std::logic_error {
public:
    explicit InvalidOperationError(const std::string& message = {}) : std::logic_error(message) {}
};

/// A value outside the ones the operation knows (an unknown `SliceType`).
class NotSupportedError : public std::logic_error {
public:
    explicit NotSupportedError(const std::string& message = {}) : std::logic_error(message) {}
};

}  // namespace Gorvane::ObjectSlicer
