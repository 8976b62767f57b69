/*
 * Overwrites the y of each grid cell in LateUpdate, combining a row height computed from the
 * grid's padding, cell size and spacing with a per-column extra. x is left as the grid set it.
 */
#include "framework/scene/GridCellPositioner.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ui/GridLayoutGroup.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(GridCellPositioner)

void GridCellPositioner::Awake() {
    gridLayoutGroup = GetComponent<eng::GridLayoutGroup>();
}

void GridCellPositioner::LateUpdate() {
    // Fetched again each frame, so a grid added or removed after Awake is noticed.
    gridLayoutGroup = GetComponent<eng::GridLayoutGroup>();
    if (!gridLayoutGroup) return;
    constraintCount = gridLayoutGroup->constraintCount;
    if (constraintCount == 1) return;
    eng::Transform* t = transform();
    childCount = t->childCount();
    // Only columns that hold a child need an entry: 3 columns with 2 children need 2.
    if (constraintCount < 1 || size_t(std::min(constraintCount, childCount)) > additionalHeight.size()) {
        // No columns, or a column without an entry: say so once and leave the grid's own layout.
        if (!warned)
            eng::Log::Warning(constraintCount < 1
                                  ? "GridCellPositioner: the grid's constraint count must be at least 1. (" +
                                        gameObject()->name + ")"
                                  : "GridCellPositioner: additionalHeight needs an entry for each of the " +
                                        std::to_string(constraintCount) + " columns. (" + gameObject()->name +
                                        ")");
        warned = true;
        return;
    }
    const float cellHeight = gridLayoutGroup->cellSize.y;
    const float spacing = gridLayoutGroup->spacing.y;
    for (int i = 0; i < childCount; ++i) {
        auto* cell = dynamic_cast<eng::RectTransform*>(t->GetChild(i));
        // A skipped child still uses up its index, leaving a gap in the numbering.
        if (!cell) continue;
        // The count is taken as the number of columns whatever the grid's constraint mode.
        colNum = i % constraintCount;
        rowNum = i / constraintCount;
        // y falls as rows go down, and spacing also precedes the first row. With padding 10,
        // height 100 and spacing 20, row 0 gives -10 and row 1 gives -130.
        baseHeight =
            float(gridLayoutGroup->padding.top) - (cellHeight * float(rowNum) + spacing * float(rowNum + 1));
        cell->anchoredPosition.y = baseHeight + additionalHeight[size_t(colNum)];
    }
}

}  // namespace fw
