/*
 * Works out a grid of equal cells for the layout children and places each child in its cell.
 * GridSize turns a child count into columns and rows, PreferredSize turns that into a length, and
 * SetLayout adjusts it for column-first filling, aligns the block inside the padding and places
 * the children. With the flexible constraint the result depends on the rectangle's current width,
 * so that must be settled first.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void GridLayoutGroup::Reflect(FieldList& f) {
    LayoutGroup::Reflect(f);
    f.Field("m_cellSize", &GridLayoutGroup::m_cellSize)
        .Field("m_spacing", &GridLayoutGroup::m_spacing)
        .Field("m_startCorner", &GridLayoutGroup::m_startCorner)
        .Field("m_startAxis", &GridLayoutGroup::m_startAxis)
        .Field("m_constraint", &GridLayoutGroup::m_constraint)
        .Field("m_constraintCount", &GridLayoutGroup::m_constraintCount);
}
ENGINE_REGISTER_COMPONENT(GridLayoutGroup, "GridLayoutGroup");

glm::ivec2 GridLayoutGroup::GridSize(int count) const {
    if (count <= 0) return {0, 0};
    const int fixed = std::max(1, m_constraintCount);  // a count of 0 or less acts as 1
    int cols = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        cols = fixed;
    } else if (m_constraint == Constraint::FixedRowCount) {
        // Rounds up: 7 children in 3 fixed rows need (7 + 2) / 3 = 3 columns.
        cols = (count + fixed - 1) / fixed;
    } else {
        const RectTransform* self = rectTransform();
        const float width = self ? self->rect().size.x - m_padding.x - m_padding.y : 0.f;
        const float step = m_cellSize.x + m_spacing.x;
        // n columns have only n - 1 gaps, so one spacing is added to the width: 320 with cells of
        // 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit from rounding down.
        // A step of zero or less puts all children in one row.
        cols = step > 0.f ? static_cast<int>(std::floor((width + m_spacing.x + 0.001f) / step))
                          : count;
        cols = std::clamp(cols, 1, count);
    }
    cols = std::min(cols, count);
    const int rows = (count + cols - 1) / cols;
    return {cols, rows};
}

// An empty grid asks for its padding alone, which also avoids counting -1 gaps.
float GridLayoutGroup::PreferredSize(int axis) const {
    const int n = static_cast<int>(LayoutChildren().size());
    const glm::ivec2 grid = GridSize(n);
    const int cells = grid[axis];
    const float pad = axis == 0 ? m_padding.x + m_padding.y : m_padding.z + m_padding.w;
    if (cells == 0) return pad;
    return pad + cells * m_cellSize[axis] + (cells - 1) * m_spacing[axis];
}

void GridLayoutGroup::SetLayout() {
    RectTransform* self = rectTransform();
    if (!self) return;
    const auto children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    glm::ivec2 grid = GridSize(n);
    // GridSize assumes rows fill first. For 4 children in 3 fixed rows it gives 2 by 2, while
    // filling columns first needs 2 columns of 3 rows.
    if (m_startAxis == Axis::Vertical && m_constraint != Constraint::FixedColumnCount) {
        // Filling columns first: rows are what fits (or is fixed), columns follow.
        const int rows =
            m_constraint == Constraint::FixedRowCount ? std::max(1, m_constraintCount) : grid.y;
        grid = {(n + rows - 1) / rows, std::min(rows, n)};
    }
    const glm::vec2 size = self->rect().size;
    const glm::vec2 inner(size.x - m_padding.x - m_padding.y, size.y - m_padding.z - m_padding.w);
    const glm::vec2 block(grid.x * m_cellSize.x + (grid.x - 1) * m_spacing.x,
                          grid.y * m_cellSize.y + (grid.y - 1) * m_spacing.y);
    // The alignment value counts through a 3 by 3 table row by row: 5 gives column 2 and row 1, so
    // all the spare width and half the spare height go before the block.
    const int col = static_cast<int>(m_childAlignment) % 3;
    const int row = static_cast<int>(m_childAlignment) / 3;
    const glm::vec2 start(m_padding.x + (inner.x - block.x) * (col * 0.5f),
                          m_padding.z + (inner.y - block.y) * (row * 0.5f));
    const bool flipX = m_startCorner == Corner::UpperRight || m_startCorner == Corner::LowerRight;
    const bool flipY = m_startCorner == Corner::LowerLeft || m_startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int cx = 0, cy = 0;
        if (m_startAxis == Axis::Horizontal) {
            cx = i % grid.x;
            cy = i / grid.x;
        } else {
            cy = i % grid.y;
            cx = i / grid.y;
        }
        // Mirrors within the full grid, so a partly filled last line still begins at the start
        // corner's side.
        if (flipX) cx = grid.x - 1 - cx;
        if (flipY) cy = grid.y - 1 - cy;
        const glm::vec2 pos =
            start + glm::vec2(cx * (m_cellSize.x + m_spacing.x), cy * (m_cellSize.y + m_spacing.y));
        Place(*children[static_cast<std::size_t>(i)], pos, m_cellSize);
    }
}

}  // namespace Engine
