/*
 * Delays an inner action's progress along an exponential curve.
 */
#include "engine/actions/EaseExponentialIn.h"

#include <cmath>

namespace engine {

EaseExponentialIn* EaseExponentialIn::create(Action* inner) {
    return createInitialised<EaseExponentialIn>(inner);
}

double EaseExponentialIn::ease(double t) const {
    // The power alone would give 2^-10, about 0.001, at t = 0.
    return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
}

Action* EaseExponentialIn::clone() const {
    return create(inner_->clone());
}

} // namespace engine
