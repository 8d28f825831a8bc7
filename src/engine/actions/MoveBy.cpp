/*
 * Moves a node by the difference between the shift due now and the part already applied.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& offset) {
    return createInitialised<MoveBy>(duration, offset);
}

bool MoveBy::init(float duration, const Vec2& offset) {
    offset_ = offset;
    return initInterval(duration);
}

void MoveBy::startOn(Node* target) {
    IntervalAction::startOn(target);
    // A value left from an earlier run would be subtracted from the first step.
    applied_ = Vec2();
}

void MoveBy::update(float t) {
    if (!target_)
        return;
    const Vec2 now = t == 1.0f ? offset_ : offset_ * t;
    // With offset (100, 0), going from t = 0.25 to t = 0.5 adds 50 - 25 = 25 to x.
    target_->setPosition(target_->position() + (now - applied_));
    applied_ = now;
}

Action* MoveBy::clone() const {
    return create(duration(), offset_);
}

MoveBy* MoveBy::reverse() const {
    return create(duration(), -offset_);
}

} // namespace engine
