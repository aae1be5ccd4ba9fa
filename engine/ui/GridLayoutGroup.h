#pragma once
// Places children in cells of `m_cellSize`, filling rows (or columns) from the start corner.
// The column count follows the constraint: as many as fit the width (flexible), a fixed column
// count, or as many as a fixed row count needs.

#include "engine/ui/LayoutGroup.h"

namespace Engine {

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    static void Reflect(FieldList& f);
    void SetLayout() override;
    float PreferredSize(int axis) const override;
    /// Columns and rows for `count` children in the current rectangle.
    glm::ivec2 GridSize(int count) const;

    glm::vec2 m_cellSize{100.f};
    glm::vec2 m_spacing{0.f};
    Corner m_startCorner = Corner::UpperLeft;
    Axis m_startAxis = Axis::Horizontal;
    Constraint m_constraint = Constraint::Flexible;
    int m_constraintCount = 2;
};

}  // namespace Engine
