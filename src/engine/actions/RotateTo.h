#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Turns a node at constant speed to given angles, in degrees, without wrapping (from 350 to 10
// it turns back through 340 degrees). Either the in-plane rotation, or the pair of rotations
// about the node's x and y axes.
class RotateTo : public IntervalAction {
public:
    // Turns the in-plane rotation to angle.
    static RotateTo* create(float duration, float angle);

    // Turns the rotations about x and y to angleX and angleY.
    static RotateTo* create(float duration, float angleX, float angleY);

    // Sets the parameters (the factory calls it); true on success.
    bool init(float duration, bool inPlane, float first, float second);

    // The steps the action manager drives (see Action).
    void startOn(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

private:
    RotateTo() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

    bool inPlane_ = true;
    float endFirst_ = 0, endSecond_ = 0;
    float startFirst_ = 0, startSecond_ = 0;
};

} // namespace engine
