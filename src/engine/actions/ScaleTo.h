#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Changes a node's x and y scale at constant speed to given values.
class ScaleTo : public IntervalAction {
public:
    // Scales both axes to scale.
    static ScaleTo* create(float duration, float scale);

    // Scales x to scaleX and y to scaleY.
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    // Sets the parameters (the factory calls it); true on success.
    bool init(float duration, float scaleX, float scaleY);

    // The steps the action manager drives (see Action).
    void startOn(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

private:
    ScaleTo() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
};

} // namespace engine
