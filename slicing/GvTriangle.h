#pragma once
// Three vertex indices in winding order, and the two ways a triangle that crosses the plane is
// split into the halves.

#include <cstdint>
#include <vector>

namespace Gorvane::ObjectSlicer {

class GvMeshDataEditor;

struct GvTriangle {
    std::int32_t i1 = 0, i2 = 0, i3 = 0;

    GvTriangle() = default;
    GvTriangle(std::int32_t a, std::int32_t b, std::int32_t c) : i1(a), i2(b), i3(c) {}
    bool operator==(const GvTriangle&) const = default;
    bool Has(std::int32_t v) const { return i1 == v || i2 == v || i3 == v; }

    /// The vertex alone on its side (the sides of i1..i3 are side1..side3, true = positive) and
    /// the other two in cyclic order after it, so the winding stays; false when all three sides
    /// are equal.
    bool Lone(bool side1, bool side2, bool side3, std::int32_t& lone, std::int32_t& a,
              std::int32_t& b, bool& loneNegative) const {
        if (side1 == side2 && side2 == side3) return false;
        // The lone side is the one the other two do not share.
        loneNegative = int(side1) + int(side2) + int(side3) == 2;
        if (side2 == side3) {
            lone = i1, a = i2, b = i3;
        } else if (side1 == side3) {
            lone = i2, a = i3, b = i1;
        } else {
            lone = i3, a = i1, b = i2;
        }
        return true;
    }
    /// Splits this triangle, whose vertices lie on sides side1..side3 (true = positive), into both
    /// halves; the lone vertex goes first so the winding stays. Throws InvalidOperationError when
    /// all three sides are equal.
    void DivideByPlane(GvMeshDataEditor& editorNeg, GvMeshDataEditor& editorPos,
                       std::vector<GvTriangle>& trianglesNegSliced,
                       std::vector<GvTriangle>& trianglesPosSliced, bool side1, bool side2,
                       bool side3) const;
    /// `inV` alone on this half's side: one triangle (inV, a, b).
    static void CalculateOneTr(GvMeshDataEditor& editor, std::int32_t inV, std::int32_t outA,
                               std::int32_t outB, std::vector<GvTriangle>& trianglesSliced);
    /// `outV` alone on the other side: up to two triangles.
    static void CalculateTwoTr(GvMeshDataEditor& editor, std::int32_t outV, std::int32_t inA,
                               std::int32_t inB, std::vector<GvTriangle>& trianglesSliced);
};

}  // namespace Gorvane::ObjectSlicer
