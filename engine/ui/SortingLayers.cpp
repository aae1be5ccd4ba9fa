/*
 * Keeps one process-wide ordered list of layer names, whose indices serve as draw ranks, and a
 * counter that rises with each replacement.
 */
#include "engine/ui/SortingLayers.h"

#include <algorithm>

namespace Engine {
namespace {
std::vector<std::string>& Names() {
    static std::vector<std::string> s_names{"Default"};
    return s_names;
}
long s_version = 0;
}  // namespace

long SortingLayers::Version() {
    return s_version;
}

void SortingLayers::SetLayers(const std::vector<std::string>& names) {
    std::vector<std::string> list;
    for (const auto& n : names) {
        // Empty names are dropped and the first of duplicates keeps its place: {"A", "", "A", "B"}
        // becomes Default, A, B.
        if (!n.empty() && std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
    }
    if (std::find(list.begin(), list.end(), "Default") == list.end())
        list.insert(list.begin(), "Default");
    Names() = std::move(list);
    ++s_version;
}

const std::vector<std::string>& SortingLayers::Layers() {
    return Names();
}

int SortingLayers::Rank(const std::string& name) {
    const auto& names = Names();
    auto it = std::find(names.begin(), names.end(), name);
    // This second search succeeds because the initial list and SetLayers both keep "Default" in
    // it, so the index stays in range.
    if (it == names.end()) it = std::find(names.begin(), names.end(), "Default");
    return static_cast<int>(it - names.begin());
}

bool SortingLayers::Exists(const std::string& name) {
    const auto& names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace Engine
