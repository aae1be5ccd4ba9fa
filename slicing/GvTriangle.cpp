#include "slicing/GvTriangle.h"

#include "slicing/GvMeshDataEditor.h"
#include "slicing/SliceErrors.h"

namespace Gorvane::ObjectSlicer {

namespace {
/// The one triangle of the half that holds `inV` alone, from the crossing vertices a (towards
/// outA) and b, and its cut edge.
void EmitOne(GvMeshDataEditor& editor, std::int32_t inV, std::int32_t a, std::int32_t b,
             std::vector<GvTriangle>& list) {
    if (a != inV && b != inV) list.emplace_back(inV, a, b);
    if (a == b) return;
    editor.CapEdges().emplace_back(b, a);
}

/// The triangles of the half that holds inA and inB, from the crossing vertices a (from inA) and
/// b, and its cut edge.
void EmitTwo(GvMeshDataEditor& editor, std::int32_t outV, std::int32_t inA, std::int32_t inB,
             std::int32_t a, std::int32_t b, std::vector<GvTriangle>& list) {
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
}  // namespace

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
    GvEdgeShare shares[2];  // the edges from the lone vertex, met by both halves
    if (a == b) {
        // A degenerate triangle meets one edge twice in a half: the second call must find the
        // first one's vertex, so the crossings are taken one by one.
        CalculateOneTr(one, lone, a, b, oneList, shares);
        CalculateTwoTr(two, lone, a, b, twoList, shares);
        return;
    }
    // All four crossings are worked out before any is taken, so that their long chains of square
    // roots, divisions and arc cosines overlap; each half takes its two in the order of
    // CalculateOneTr and CalculateTwoTr, which makes the same vertices in the same order.
    GvCrossing crossings[4];
    one.PrepareCrossing(lone, b, &shares[1], crossings[0]);
    one.PrepareCrossing(lone, a, &shares[0], crossings[1]);
    two.PrepareCrossing(a, lone, &shares[0], crossings[2]);
    two.PrepareCrossing(b, lone, &shares[1], crossings[3]);
    const std::int32_t oneB = one.TakeCrossing(lone, b, crossings[0]);
    const std::int32_t oneA = one.TakeCrossing(lone, a, crossings[1]);
    EmitOne(one, lone, oneA, oneB, oneList);
    const std::int32_t twoA = two.TakeCrossing(a, lone, crossings[2]);
    const std::int32_t twoB = two.TakeCrossing(b, lone, crossings[3]);
    EmitTwo(two, lone, a, b, twoA, twoB, twoList);
}

void GvTriangle::CalculateOneTr(GvMeshDataEditor& editor, std::int32_t inV, std::int32_t outA,
                                std::int32_t outB, std::vector<GvTriangle>& list,
                                GvEdgeShare* shares) {
    // b before a, so on a fresh edge pair b's vertex is made first.
    const std::int32_t b = editor.GetIndexFor(inV, outB, shares ? &shares[1] : nullptr);
    const std::int32_t a = editor.GetIndexFor(inV, outA, shares ? &shares[0] : nullptr);
    EmitOne(editor, inV, a, b, list);
}

void GvTriangle::CalculateTwoTr(GvMeshDataEditor& editor, std::int32_t outV, std::int32_t inA,
                                std::int32_t inB, std::vector<GvTriangle>& list,
                                GvEdgeShare* shares) {
    const std::int32_t a = editor.GetIndexFor(inA, outV, shares ? &shares[0] : nullptr);
    const std::int32_t b = editor.GetIndexFor(inB, outV, shares ? &shares[1] : nullptr);
    EmitTwo(editor, outV, inA, inB, a, b, list);
}

}  // namespace Gorvane::ObjectSlicer
