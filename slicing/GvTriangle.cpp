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
    std::int32_t lone, a, b;
    bool loneNegative;
    switch (pattern) {
        case 0b011:
            lone = i1, a = i2, b = i3, loneNegative = true;
            break;  // -, +, +
        case 0b101:
            lone = i2, a = i3, b = i1, loneNegative = true;
            break;  // +, -, +
        case 0b110:
            lone = i3, a = i1, b = i2, loneNegative = true;
            break;  // +, +, -
        case 0b100:
            lone = i1, a = i2, b = i3, loneNegative = false;
            break;  // +, -, -
        case 0b010:
            lone = i2, a = i3, b = i1, loneNegative = false;
            break;  // -, +, -
        case 0b001:
            lone = i3, a = i1, b = i2, loneNegative = false;
            break;  // -, -, +
        default:
            throw InvalidOperationError();
    }
    // The halves are independent of each other, so the one holding the lone vertex may go first.
    GvMeshDataEditor& one = loneNegative ? editorNeg : editorPos;
    GvMeshDataEditor& two = loneNegative ? editorPos : editorNeg;
    std::vector<GvTriangle>& oneList = loneNegative ? negSliced : posSliced;
    std::vector<GvTriangle>& twoList = loneNegative ? posSliced : negSliced;
    if (a == b) {
        // A degenerate triangle meets one edge twice in a half: the second call must find the
        // first one's vertex, so the crossings are taken one by one.
        GvEdgeShare shares[2];  // the edges from the lone vertex, met by both halves
        CalculateOneTr(one, lone, a, b, oneList, shares);
        CalculateTwoTr(two, lone, a, b, twoList, shares);
        return;
    }
    GvMeshDataEditor::SplitCrossing(one, two, lone, a, b, oneList, twoList);
}

void GvTriangle::CalculateOneTr(GvMeshDataEditor& editor, std::int32_t inV, std::int32_t outA,
                                std::int32_t outB, std::vector<GvTriangle>& list,
                                GvEdgeShare* shares) {
    // b before a, so on a fresh edge pair b's vertex is made first.
    const std::int32_t b = editor.GetIndexFor(inV, outB, shares ? &shares[1] : nullptr);
    const std::int32_t a = editor.GetIndexFor(inV, outA, shares ? &shares[0] : nullptr);
    GvMeshDataEditor::EmitOne(editor, inV, a, b, list);
}

void GvTriangle::CalculateTwoTr(GvMeshDataEditor& editor, std::int32_t outV, std::int32_t inA,
                                std::int32_t inB, std::vector<GvTriangle>& list,
                                GvEdgeShare* shares) {
    const std::int32_t a = editor.GetIndexFor(inA, outV, shares ? &shares[0] : nullptr);
    const std::int32_t b = editor.GetIndexFor(inB, outV, shares ? &shares[1] : nullptr);
    GvMeshDataEditor::EmitTwo(editor, outV, inA, inB, a, b, list);
}

}  // namespace Gorvane::ObjectSlicer
