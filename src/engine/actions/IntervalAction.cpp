#include "engine/actions/IntervalAction.h"

namespace engine {

bool IntervalAction::initWithDuration(float duration) {
    setDuration(duration);
    return true;
}

} // namespace engine
