#pragma once
// Readers of the settings document never see a missing group: a group that the document lacks
// reads as one object holding the group's constructor defaults.

#include <memory>

namespace TNGameSettings {

/// `group` itself, or a shared read-only group with the class defaults when it is none.
template <class T>
std::shared_ptr<const T> OrDefaults(const std::shared_ptr<T>& group) {
    if (group) return group;
    static const std::shared_ptr<const T> s_defaults = std::make_shared<const T>();
    return s_defaults;
}

}  // namespace TNGameSettings
