// The grid chosen for the track's indexes stays within its cell budget whatever the geometry.
#include <gtest/gtest.h>

#include <vector>

#include "sim/CellGrid.h"

TEST(CellGrid, OneFarPointCannotBlowUpTheGrid) {
    // A level of 200 short segments, then one from it to a point far below, or far to the side.
    std::vector<TrackBox> level;
    for (int i = 0; i < 200; ++i) level.push_back({i * 200.0f, 0.0f, i * 200.0f + 200.0f, 10.0f});
    for (const TrackBox far :
         {TrackBox{0, -1e15f, 0, 0}, TrackBox{0, -1e17f, 0, 0}, TrackBox{0, 0, 1e17f, 0},
          TrackBox{-3e38f, -3e38f, 3e38f, 3e38f}, TrackBox{0, -1e7f, 40000, 0}}) {
        SCOPED_TRACE(far.minY);
        std::vector<TrackBox> boxes = level;
        boxes.push_back(far);
        CellGridGeometry grid;
        chooseGeometry(boxes, 0.0f, 2.0f, grid);
        EXPECT_LE(grid.cellCount(), 4096u);
        // Every box still lands in cells of the grid.
        for (const TrackBox& b : boxes) {
            const CellBox c = grid.cover(b);
            EXPECT_FALSE(c.empty());
            EXPECT_LT(c.x1, grid.columns());
            EXPECT_LT(c.y1, grid.rows());
        }
    }
}
