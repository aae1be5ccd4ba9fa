/*
 * Splits a triangle that crosses the plane: the member function picks out the vertex alone on its
 * side and hands it on with both editors and lists, while each static helper builds one half,
 * getting an index per cut edge before it emits.
 */
#include "slicing/GvTriangle.h"

#include "slicing/GvMeshDataEditor.h"
#include "slicing/SliceErrors.h"

namespace Gorvane::ObjectSlicer {

void GvTriangle::DivideByPlane(GvMeshDataEditor& editorNeg, GvMeshDataEditor& editorPos,
                               std::vector<GvTriangle>& negSliced,
                               std::vector<GvTriangle>& posSliced, bool side1, bool side2,
                               bool side3) const {
    std::int32_t lone, a, b;
    bool loneNegative;
    // Sides true, false, true on (4, 5, 6) give lone 5, a 6, b 4 and loneNegative true. On false
    // the outputs stay unset, so the throw must precede their use.
    if (!Lone(side1, side2, side3, lone, a, b, loneNegative)) throw InvalidOperationError();
    GvMeshDataEditor::SplitCrossing(editorNeg, editorPos, lone, a, b, loneNegative, negSliced,
                                    posSliced);
}

void GvTriangle::CalculateOneTr(GvMeshDataEditor& editor, std::int32_t inV, std::int32_t outA,
                                std::int32_t outB, std::vector<GvTriangle>& list) {
    // b before a, so on a fresh edge pair b's vertex is made first.
    const std::int32_t b = editor.GetIndexFor(inV, outB);
    const std::int32_t a = editor.GetIndexFor(inV, outA);
    // The lookup order does not carry over here: a precedes b to keep the winding.
    GvMeshDataEditor::EmitOne(editor, inV, a, b, list);
}

void GvTriangle::CalculateTwoTr(GvMeshDataEditor& editor, std::int32_t outV, std::int32_t inA,
                                std::int32_t inB, std::vector<GvTriangle>& list) {
    // The vertex on this half's side is the first argument in both lookups; a pairs with inA, b
    // with inB.
    const std::int32_t a = editor.GetIndexFor(inA, outV);
    const std::int32_t b = editor.GetIndexFor(inB, outV);
    GvMeshDataEditor::EmitTwo(editor, outV, inA, inB, a, b, list);
}

}  // namespace Gorvane::ObjectSlicer
