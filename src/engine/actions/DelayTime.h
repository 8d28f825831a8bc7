#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Waits: changes nothing for its duration (used inside sequences).
class DelayTime : public IntervalAction {
public:
    // A wait of duration seconds.
    static DelayTime* create(float duration);

    bool init(float duration) { return initWithDuration(duration); }
    void update(float t) override {}
    Action* clone() const override;

private:
    DelayTime() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
};

} // namespace engine
