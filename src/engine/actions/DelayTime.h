#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Waits: changes nothing for its duration (used inside sequences).
class DelayTime : public IntervalAction {
public:
    // A wait of duration seconds.
    static DelayTime* create(float duration);

    // Sets the parameters (the factory calls it); true on success.
    bool init(float duration) { return initWithDuration(duration); }

    // The steps the action manager drives (see Action).
    void update(float /*t*/) override {}
    Action* clone() const override;

private:
    DelayTime() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
};

} // namespace engine
