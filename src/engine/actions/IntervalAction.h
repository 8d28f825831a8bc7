#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Base of actions that last a given time. A custom action derives from it, calls
// initInterval from its own initialisation, and overrides update (called once per frame
// step while it runs, with the fraction of its duration), stop (its stop hook; call the base)
// and clone.
class IntervalAction : public Action {
public:
    // Sets the duration in seconds; true.
    bool initInterval(float duration);
};

} // namespace engine
