/*
 * Sets a node's orbit view from three linear ramps, each a start value plus its change times t.
 * Nothing is read from the node, so its view jumps to the given start values when the action
 * begins to update.
 */
#include "engine/actions/OrbitCamera.h"

#include "engine/scene/Node.h"

namespace engine {

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float zAngle,
                                 float deltaZAngle, float xAngle, float deltaXAngle) {
    return createInitialised<OrbitCamera>(duration, radius, deltaRadius, zAngle, deltaZAngle,
                                          xAngle, deltaXAngle);
}

bool OrbitCamera::init(float duration, float radius, float deltaRadius, float zAngle,
                       float deltaZAngle, float xAngle, float deltaXAngle) {
    radius_ = radius;
    deltaRadius_ = deltaRadius;
    zAngle_ = zAngle;
    deltaZ_ = deltaZAngle;
    xAngle_ = xAngle;
    deltaX_ = deltaXAngle;
    return initInterval(duration);
}

void OrbitCamera::update(float t) {
    if (!target_)
        return;
    // With a z-angle of 90 and a change of -90, t = 0.5 gives 45.
    target_->setOrbitView({radius_ + deltaRadius_ * t, zAngle_ + deltaZ_ * t, xAngle_ + deltaX_ * t});
}

Action* OrbitCamera::clone() const {
    return create(duration(), radius_, deltaRadius_, zAngle_, deltaZ_, xAngle_, deltaX_);
}

} // namespace engine
