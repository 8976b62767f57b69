/*
 * Arranges the active children of a rectangle in a grid of equal cells. SetLayout first counts the
 * children that take part, derives columns and rows from the constraint, then places the block
 * within the padding and writes each child's anchors, size and position. The counting and placing
 * loops must apply the same filter, or the indices would run past the grid that was sized for
 * them.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(GridLayoutGroup)

void GridLayoutGroup::SetLayout() {
    GameObject* self = gameObject();
    RectTransform* rt = self ? self->rectTransform() : nullptr;
    if (!rt) return;
    int count = 0;
    for (auto& c : self->Children())
        if (c->IsAlive() && c->activeSelf() && c->rectTransform()) ++count;
    if (count == 0) return;

    const glm::vec2 size = rt->RectSize();
    const glm::vec2 step = cellSize + spacing;
    const float innerW = size.x - float(padding.left + padding.right);
    const float innerH = size.y - float(padding.top + padding.bottom);
    int columns = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
        // Division rounded up, so a partly filled row still counts: 7 children in 3 columns give
        // (7 + 2) / 3 = 3 rows.
        rows = (count + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        columns = (count + rows - 1) / rows;
    } else {
        // As many cells as fit across (or down, for a vertical start axis); at least one.
        const int fitX =
            step.x > 0 ? std::max(1, int(std::floor((innerW + spacing.x + 0.001f) / step.x))) : 1;
        // n cells need only n - 1 gaps, so one spacing is added before dividing: height 320 with
        // cells of 100 and spacing 10 gives 330 / 110 = 3. The small constant keeps rounding error
        // from losing a cell that fits exactly.
        const int fitY =
            step.y > 0 ? std::max(1, int(std::floor((innerH + spacing.y + 0.001f) / step.y))) : 1;
        if (startAxis == Axis::Horizontal) {
            columns = std::min(fitX, count);
            rows = (count + columns - 1) / columns;
        } else {
            rows = std::min(fitY, count);
            columns = (count + rows - 1) / rows;
        }
    }
    const int cornerX = int(startCorner) % 2;  // 0 from the left, 1 from the right
    const int cornerY = int(startCorner) / 2;  // 0 from the top, 1 from the bottom
    // Along the start axis only occupied cells count. With 5 fixed columns and 3 children, the
    // block is 3 cells wide for both alignment and mirroring.
    int cellsX = columns, cellsY = rows;
    if (startAxis == Axis::Horizontal)
        cellsX = std::min(columns, count);
    else
        cellsY = std::min(rows, count);
    const glm::vec2 required(float(cellsX) * cellSize.x + float(cellsX - 1) * spacing.x,
                             float(cellsY) * cellSize.y + float(cellsY - 1) * spacing.y);
    // The block of cells sits inside the padding according to childAlignment.
    const float startX = float(padding.left) + (innerW - required.x) * AnchorX(childAlignment);
    const float startY = float(padding.top) + (innerH - required.y) * AnchorYFromTop(childAlignment);

    int i = 0;
    for (auto& c : self->Children()) {
        if (!c->IsAlive() || !c->activeSelf()) continue;
        RectTransform* child = c->rectTransform();
        if (!child) continue;
        int x, y;
        if (startAxis == Axis::Horizontal) {
            x = i % columns;
            y = i / columns;
        } else {
            x = i / rows;
            y = i % rows;
        }
        // Mirrors the index within the used cells, so with 3 cells the first child lands in column
        // 2.
        if (cornerX == 1) x = cellsX - 1 - x;
        if (cornerY == 1) y = cellsY - 1 - y;
        // Children are anchored at the top-left corner; offsets measured right and down from it.
        const float left = startX + float(x) * step.x;
        const float down = startY + float(y) * step.y;
        child->anchorMin = child->anchorMax = {0.0f, 1.0f};
        child->sizeDelta = cellSize;
        // Converts the cell's top-left corner to the pivot position, with y negative going down.
        // For a 100 by 50 cell at left 10, down 20 and a centred pivot, this gives (60, -45).
        child->anchoredPosition = {left + cellSize.x * child->pivot.x,
                                   -(down + cellSize.y * (1.0f - child->pivot.y))};
        ++i;
    }
}

}  // namespace eng
