#pragma once

#include "engine/actions/IntervalAction.h"

#include <cstdint>

namespace engine {

// Changes a node's opacity at constant speed from its value at the start to a given value;
// intermediate values are rounded to the nearest step.
class FadeTo : public IntervalAction {
public:
    // A fade to opacity (0-255) taking duration seconds.
    static FadeTo* create(float duration, uint8_t opacity);

    // Sets the parameters (the factory calls it); true on success.
    bool init(float duration, uint8_t opacity);

    // The steps the action manager drives (see Action).
    void startOn(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    FadeTo() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

    uint8_t endOpacity() const { return end_; }

private:
    uint8_t start_ = 255;
    uint8_t end_ = 255;
};

} // namespace engine
