#pragma once
// Named sorting layers for canvases (and anything else drawn in layers). Layers draw in the order
// they are defined; "Default" always exists. Unknown names sort as "Default".

#include <string>
#include <vector>

namespace Engine {

class SortingLayers {
public:
    /// Replaces the layer list (in draw order). "Default" is inserted first when missing.
    static void SetLayers(const std::vector<std::string>& names);
    static const std::vector<std::string>& Layers();
    /// Draw rank of a layer name; the rank of "Default" for an unknown name.
    static int Rank(const std::string& name);
    static bool Exists(const std::string& name);
    /// Changes whenever the layer list is replaced (for caches of sorted canvases).
    static long Version();
};

}  // namespace Engine
