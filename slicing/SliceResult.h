#pragma once
// Outcome of dissecting one mesh, and the per-renderer choice of how to treat it.

#include <cstdint>

namespace Gorvane::ObjectSlicer {

enum class SliceResult : std::int32_t {
    Neg = 0,        ///< the whole mesh belongs to the negative half
    Pos = 1,        ///< the whole mesh belongs to the positive half
    Sliced = 2,     ///< both halves received geometry
    Duplicate = 3,  ///< the mesh is not cut and stays whole on both halves
};

enum class SliceType : std::int32_t {
    Slice = 0,      ///< cut the mesh
    Duplicate = 1,  ///< keep the whole mesh on both halves
    KeepOne = 2,    ///< keep the whole mesh on the half where the object's centre lies
};

}  // namespace Gorvane::ObjectSlicer
