#include "engine/scene/ScreenChanges.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

void ScreenChanges::markArea(const Rect& world, bool inLayerOver) {
    ++generation_;
    if (world.isEmpty())
        return;
    if (!std::isfinite(world.minX()) || !std::isfinite(world.minY()) || !std::isfinite(world.maxX()) ||
        !std::isfinite(world.maxY())) {
        everything_ = true;
        return;
    }
    area_ = hasArea_ ? area_.unionWith(world) : world;
    hasArea_ = true;
    if (!inLayerOver) {
        beneath_ = hasBeneath_ ? beneath_.unionWith(world) : world;
        hasBeneath_ = true;
    }
}

void ScreenChanges::markAll() {
    ++generation_;
    ++wholeChanges_;
    everything_ = true;
}

bool ScreenChanges::takeArea(Node* root, Rect& area) {
    if (root)
        root->collectChanges(AffineTransform::identity(), false);
    const bool partial = !everything_;
    area = hasArea_ ? area_ : Rect();
    takenBeneath_ = hasBeneath_ ? beneath_ : Rect();
    area_ = Rect();
    hasArea_ = false;
    beneath_ = Rect();
    hasBeneath_ = false;
    everything_ = false;
    return partial;
}

} // namespace engine
