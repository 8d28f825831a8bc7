/*
 * Turns either one in-plane angle or an x and y pair. The factories choose the mode through
 * inPlane_, startOn reads the matching start angles from the node, and update writes the same
 * properties back.
 */
#include "engine/actions/RotateTo.h"

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float angle) {
    // The second angle is not used in this mode.
    return createInitialised<RotateTo>(duration, true, angle, 0.0f);
}

RotateTo* RotateTo::create(float duration, float angleX, float angleY) {
    return createInitialised<RotateTo>(duration, false, angleX, angleY);
}

bool RotateTo::init(float duration, bool inPlane, float first, float second) {
    inPlane_ = inPlane;
    endFirst_ = first;
    endSecond_ = second;
    return initInterval(duration);
}

void RotateTo::startOn(Node* target) {
    IntervalAction::startOn(target);
    if (inPlane_) {
        startFirst_ = target->rotation();
    } else {
        startFirst_ = target->rotationX();
        startSecond_ = target->rotationY();
    }
}

void RotateTo::update(float t) {
    if (!target_)
        return;
    // From 350 to 10, t = 0.5 gives 180; t = 1 takes the end angle itself, free of rounding.
    const float first = t == 1.0f ? endFirst_ : startFirst_ + (endFirst_ - startFirst_) * t;
    if (inPlane_) {
        target_->setRotation(first);
        return;
    }
    target_->setRotationX(first);
    target_->setRotationY(t == 1.0f ? endSecond_ : startSecond_ + (endSecond_ - startSecond_) * t);
}

Action* RotateTo::clone() const {
    // Goes straight to the helper, as passing inPlane_ on covers both modes in one call.
    return createInitialised<RotateTo>(duration(), inPlane_, endFirst_, endSecond_);
}

} // namespace engine
