/*
 * Collects changed rectangles, or a flag that the extent is unknown, until takeArea moves them out
 * for a frame and resets the record.
 */
#include "engine/scene/ScreenChanges.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

void ScreenChanges::markArea(const Rect& world, bool inLayerOver) {
    ++generation_;
    if (world.isEmpty())
        return;
    // An infinite or NaN edge cannot bound a redraw, so the next frame is drawn whole;
    // wholeChanges_ stays as it was.
    if (!std::isfinite(world.minX()) || !std::isfinite(world.minY()) || !std::isfinite(world.maxX()) ||
        !std::isfinite(world.maxY())) {
        everything_ = true;
        return;
    }
    area_.add(world);
    if (!inLayerOver)
        beneath_.add(world);
}

void ScreenChanges::markAll() {
    ++generation_;
    ++wholeChanges_;
    everything_ = true;
}

bool ScreenChanges::takeArea(Node* root, RectList& area) {
    if (root)
        root->collectChanges(AffineTransform::identity(), false);
    const bool partial = !everything_;
    area = area_;
    takenBeneath_ = beneath_;
    area_.clear();
    beneath_.clear();
    everything_ = false;
    return partial;
}

} // namespace engine
