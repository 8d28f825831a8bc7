/*
 * Builds and copies waits; the duration is their whole state.
 */
#include "engine/actions/Delay.h"

namespace engine {

Delay* Delay::create(float duration) {
    return createInitialised<Delay>(duration);
}

Action* Delay::clone() const {
    return create(duration());
}

} // namespace engine
