#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Swings the orbit camera that looks at a node (its OrbitView) at constant speed: radius,
// z-angle and x-angle go from the given start values by the given changes. The node's transform
// projects the view, so a z-angle going from 0 to 90 turns the node from face-on to edge-on.
class OrbitCamera : public IntervalAction {
public:
    // A turn lasting duration seconds; angles in degrees.
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float zAngle,
                               float deltaZAngle, float xAngle, float deltaXAngle);

    // Sets the parameters (the factory calls it); true on success.
    bool init(float duration, float radius, float deltaRadius, float zAngle, float deltaZAngle,
              float xAngle, float deltaXAngle);
    // The steps the action manager drives (see Action).
    void update(float t) override;
    Action* clone() const override;

private:
    OrbitCamera() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

    float radius_ = 1, deltaRadius_ = 0;
    float zAngle_ = 0, deltaZ_ = 0;
    float xAngle_ = 0, deltaX_ = 0;
};

} // namespace engine
