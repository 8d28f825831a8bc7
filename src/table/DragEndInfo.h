#pragma once

#include <cstdint>

// Where a dragged card was let go: the pile it lands on (-1 for none) and whether its centre
// was over the foundation area or the tableau area. SLayout::computeDragEndInfo makes one on
// the heap; the caller deletes it.
struct DragEndInfo {
    // Internal deck index of the pile hit (0-12), or -1 when no pile is hit.
    int32_t deckIndex = -1;
    // Whether the point lay in the bounding box of the four foundations.
    bool inFoundationArea = false;
    // Whether the point lay in the tableau's columns, no higher than the tableau row.
    bool inTableauArea = false;
};
