/*
 * Builds timed waits and copies them from their duration alone.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return createInitialised<DelayTime>(duration);
}

Action* DelayTime::clone() const {
    return create(duration());
}

} // namespace engine
