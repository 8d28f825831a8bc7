#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Waits: changes nothing for its duration (used inside sequences).
class Delay : public IntervalAction {
public:
    // A wait of duration seconds.
    static Delay* create(float duration);

    // Sets the parameters (the factory calls it); true on success.
    bool init(float duration) { return initInterval(duration); }

    // The steps the action manager drives (see Action).
    void update(float /*t*/) override {}
    Action* clone() const override;

private:
    Delay() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
};

} // namespace engine
