#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/base/Rgb8.h"

namespace engine {

// Changes a node's colour at constant speed from its colour at the start to a given one; each
// component is rounded to the nearest step.
class TintTo : public IntervalAction {
public:
    // A tint to (red, green, blue) taking duration seconds.
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);

    // Sets the parameters (the factory calls it); true on success.
    bool init(float duration, const Rgb8& color);

    // The steps the action manager drives (see Action).
    void startOn(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

private:
    TintTo() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

    Rgb8 start_;
    Rgb8 end_;
};

} // namespace engine
