#pragma once
// Type tests of components by a small number per looked-up type, so a test is a byte read
// instead of a dynamic_cast (which compares type names with strcmp whenever it fails, and
// most tests of a GetComponent or a live list fail).

#include <array>
#include <atomic>

namespace Engine {

class Component;

namespace detail {

int NextComponentTypeTag();
/// The tag of looked-up type T, given out on first use.
template <class T>
int ComponentTypeTag() {
    static const int s_tag = NextComponentTypeTag();
    return s_tag;
}
using ComponentTypeTest = bool (*)(const Component*);
template <class T>
bool IsComponentOfType(const Component* c) {
    return dynamic_cast<const T*>(c) != nullptr;
}

/// What is known of one dynamic component type: whether it is each looked-up type, by tag (0 not
/// asked yet, 1 yes, -1 no). Answers never change, so they are shared by every World; a fixed
/// table of atomics, so lookups from any thread never meet a resize. Tags past the table are
/// tested each time.
struct ComponentTypeInfo {
    static constexpr int TAGS = 512;
    std::array<std::atomic<signed char>, TAGS> is{};
};

/// Tests `c` with `test` and records the answer in `info` (when not null) under `tag`.
bool LearnComponentType(ComponentTypeInfo* info, const Component* c, int tag,
                        ComponentTypeTest test);

inline bool IsOfTypeTag(ComponentTypeInfo* info, const Component* c, int tag,
                        ComponentTypeTest test) {
    if (info && tag < ComponentTypeInfo::TAGS) {
        const signed char known = info->is[tag].load(std::memory_order_relaxed);
        if (known != 0) return known > 0;
    }
    return LearnComponentType(info, c, tag, test);
}

}  // namespace detail
}  // namespace Engine
