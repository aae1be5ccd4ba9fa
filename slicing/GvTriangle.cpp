#include "slicing/GvTriangle.h"

#include "slicing/GvMeshDataEditor.h"
#include "slicing/SliceErrors.h"

namespace Gorvane::ObjectSlicer {

void GvTriangle::DivideByPlane(GvMeshDataEditor& editorNeg, GvMeshDataEditor& editorPos,
                               std::vector<GvTriangle>& negSliced,
                               std::vector<GvTriangle>& posSliced, bool side1, bool side2,
                               bool side3) const {
    // The lone vertex goes first, the other two follow in cyclic order: the winding stays.
    const int pattern = (side1 ? 4 : 0) | (side2 ? 2 : 0) | (side3 ? 1 : 0);
    GvNormalTurn turns[2];  // the edges from the lone vertex, met by both halves
    switch (pattern) {
        case 0b011:  // -, +, +
            CalculateOneTr(editorNeg, i1, i2, i3, negSliced, turns);
            CalculateTwoTr(editorPos, i1, i2, i3, posSliced, turns);
            break;
        case 0b101:  // +, -, +
            CalculateOneTr(editorNeg, i2, i3, i1, negSliced, turns);
            CalculateTwoTr(editorPos, i2, i3, i1, posSliced, turns);
            break;
        case 0b110:  // +, +, -
            CalculateOneTr(editorNeg, i3, i1, i2, negSliced, turns);
            CalculateTwoTr(editorPos, i3, i1, i2, posSliced, turns);
            break;
        case 0b100:  // +, -, -
            CalculateTwoTr(editorNeg, i1, i2, i3, negSliced, turns);
            CalculateOneTr(editorPos, i1, i2, i3, posSliced, turns);
            break;
        case 0b010:  // -, +, -
            CalculateTwoTr(editorNeg, i2, i3, i1, negSliced, turns);
            CalculateOneTr(editorPos, i2, i3, i1, posSliced, turns);
            break;
        case 0b001:  // -, -, +
            CalculateTwoTr(editorNeg, i3, i1, i2, negSliced, turns);
            CalculateOneTr(editorPos, i3, i1, i2, posSliced, turns);
            break;
        default:
            throw InvalidOperationError();
    }
}

void GvTriangle::CalculateOneTr(GvMeshDataEditor& editor, std::int32_t inV, std::int32_t outA,
                                std::int32_t outB, std::vector<GvTriangle>& list,
                                GvNormalTurn* turns) {
    // b before a, so on a fresh edge pair b's vertex is made first.
    const std::int32_t b = editor.GetIndexFor(inV, outB, turns ? &turns[1] : nullptr);
    const std::int32_t a = editor.GetIndexFor(inV, outA, turns ? &turns[0] : nullptr);
    if (a != inV && b != inV) list.emplace_back(inV, a, b);
    if (a == b) return;
    editor.CapEdges().emplace_back(b, a);
}

void GvTriangle::CalculateTwoTr(GvMeshDataEditor& editor, std::int32_t outV, std::int32_t inA,
                                std::int32_t inB, std::vector<GvTriangle>& list,
                                GvNormalTurn* turns) {
    const std::int32_t a = editor.GetIndexFor(inA, outV, turns ? &turns[0] : nullptr);
    const std::int32_t b = editor.GetIndexFor(inB, outV, turns ? &turns[1] : nullptr);
    if (a == outV && b == outV) {
        list.emplace_back(inB, outV, inA);  // both crossings snapped onto the far vertex
    } else {
        // With only one crossing snapped, the whole triangle would run its edge past the other
        // crossing vertex, which the neighbour across that edge uses: a crack. Split instead.
        if (a != inA) list.emplace_back(inA, b, a);
        if (b != inB) list.emplace_back(inB, b, inA);
    }
    if (a == b) return;
    editor.CapEdges().emplace_back(a, b);
}

}  // namespace Gorvane::ObjectSlicer
