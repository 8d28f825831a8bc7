/*
 * Blends both scale axes from values read at the start to stored end values; uniform scaling is
 * the same path with one value given twice.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createInitialised<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createInitialised<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initInterval(duration);
}

void ScaleTo::startOn(Node* target) {
    IntervalAction::startOn(target);
    // Each axis keeps its own start: a node at (1, 2) going to 3 passes (2, 2.5) at t = 0.5.
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    if (!target_)
        return;
    // Sets the exact end values, without float rounding.
    if (t == 1.0f)
        target_->setScale(endX_, endY_);
    else
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

Action* ScaleTo::clone() const {
    return create(duration(), endX_, endY_);
}

} // namespace engine
