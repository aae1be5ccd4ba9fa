/*
 * Keeps one process-wide table of 32 layer names and turns names into layer numbers and bit masks.
 * GetMask, SetLayerName and the scene-file reader look names up through NameToLayer, so a custom
 * name has to be set before the masks that use it are built or loaded. An empty string in the
 * table marks a layer without a name.
 */
#include "engine/physics/LayerMask.h"

#include <array>
#include <set>

#include "engine/io/Log.h"

namespace Engine {
namespace {

constexpr std::array<std::pair<int, const char*>, 5> BUILT_IN_LAYERS{
    {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}}};

std::array<std::string, LayerMask::LAYER_COUNT>& Names() {
    static std::array<std::string, LayerMask::LAYER_COUNT> s_names = [] {
        std::array<std::string, LayerMask::LAYER_COUNT> names;
        for (const auto& [layer, name] : BUILT_IN_LAYERS) names[layer] = name;
        return names;
    }();
    return s_names;
}

bool IsBuiltIn(int layer) {
    for (const auto& [l, name] : BUILT_IN_LAYERS) {
        if (l == layer) return true;
    }
    return false;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers are stored as empty strings, so without this exit an empty name would match
    // the first of them, layer 3 in the built-in table.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < LAYER_COUNT; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) return {};
    return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    static std::set<std::string, std::less<>> s_reported;
    int mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            // insert tells whether the name is new to the set, so a call repeated every frame logs
            // its unknown name once.
            if (s_reported.insert(std::string(name)).second) {
                Log::Warning("LayerMask::GetMask: no layer is named '" + std::string(name) +
                             "'; name it with LayerMask::SetLayerName at start-up");
            }
            continue;
        }
        // Layers 0 and 4 give 1 | 16 = 17. Layer 31 sets the sign bit, so a mask can be negative.
        mask |= 1 << layer;
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= LAYER_COUNT) {
        Log::Error("LayerMask::SetLayerName: layer " + std::to_string(layer) + " is outside 0-31");
        return false;
    }
    if (IsBuiltIn(layer)) {
        Log::Error("LayerMask::SetLayerName: layer " + std::to_string(layer) +
                   " is the built-in '" + Names()[layer] +
                   "' and keeps its name; use layer 3 or 6-31");
        return false;
    }
    if (!name.empty()) {
        const int existing = NameToLayer(name);
        // A layer may be given the name it already has; a name held by another layer is refused,
        // which keeps lookups unambiguous.
        if (existing >= 0 && existing != layer) {
            Log::Error("LayerMask::SetLayerName: '" + name + "' already names layer " +
                       std::to_string(existing));
            return false;
        }
    }
    Names()[layer] = name;
    return true;
}

void LayerMask::ResetLayerNames() {
    auto& names = Names();
    for (auto& n : names) n.clear();
    for (const auto& [layer, name] : BUILT_IN_LAYERS) names[layer] = name;
}

void FieldCodec<LayerMask>::Read(LayerMask& dst, const Json& j, LoadContext& ctx,
                                 const std::string& path) {
    if (j.is_number_integer()) {
        // Reading through long long lets a mask written as unsigned, such as 4294967295, keep its
        // low 32 bits and become -1, which is every layer.
        dst.value = static_cast<int>(j.get<long long>());
        return;
    }
    if (!j.is_array()) {
        ctx.Report(path, "expected a layer mask (an integer or a list of layer names), found " +
                             detail::JsonKind(j));
        return;
    }
    int mask = 0;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        // An entry that is not a string gets -1 and is reported like an unknown name; the other
        // entries still form the mask.
        const int layer = e.is_string() ? LayerMask::NameToLayer(e.get<std::string>()) : -1;
        if (layer < 0) {
            ctx.Report(path + "[" + std::to_string(i) + "]", "not a named layer; skipped");
            continue;
        }
        mask |= 1 << layer;
    }
    dst.value = mask;
}

}  // namespace Engine
