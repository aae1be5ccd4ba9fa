#pragma once
// Layer names and layer masks. Every GameObject sits on one layer 0-31; a mask has bit n set for
// layer n. The names are project data shared by every World of the process: five built-in
// layers ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5) and any the game
// names at start-up with SetLayerName. Main thread only.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/scene/Reflection.h"

namespace Engine {

struct LayerMask {
    static constexpr int LAYER_COUNT = 32;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < LAYER_COUNT &&
               (static_cast<std::uint32_t>(value) >> layer) & 1u;
    }

    /// The layer of that name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    /// The name of a layer; empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    /// The mask of the named layers; unknown names are skipped (and logged once per name).
    static int GetMask(std::initializer_list<std::string_view> names);

    /// Names a layer (3 and 6-31; the built-in layers keep their names). An empty name clears it.
    /// Returns false, with the reason in the log, when the layer cannot take that name.
    static bool SetLayerName(int layer, const std::string& name);
    /// Back to the five built-in names (tests).
    static void ResetLayerNames();
};

/// A mask in a scene file is either its integer value or a list of layer names.
template <>
struct FieldCodec<LayerMask> {
    static void Read(LayerMask& dst, const Json& j, LoadContext& ctx, const std::string& path);
    static void Copy(LayerMask& dst, const LayerMask& src, CloneContext&) { dst = src; }
};

}  // namespace Engine
