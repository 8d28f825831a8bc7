/*
 * Passes the duration to the base and reports success whatever its value.
 */
#include "engine/actions/IntervalAction.h"

namespace engine {

bool IntervalAction::initInterval(float duration) {
    setDuration(duration);
    return true;
}

} // namespace engine
