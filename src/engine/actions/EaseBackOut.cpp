/*
 * Wraps an inner action and bends its time with a cubic.
 */
#include "engine/actions/EaseBackOut.h"

namespace engine {

EaseBackOut* EaseBackOut::create(Action* inner) {
    return createInitialised<EaseBackOut>(inner);
}

double EaseBackOut::ease(double t) const {
    constexpr double s = 1.70158;
    const double u = t - 1.0;
    // At t = 0.5, u is -0.5 and the result is 0.25 * 0.35079 + 1, about 1.088.
    return u * u * ((s + 1.0) * u + s) + 1.0;
}

Action* EaseBackOut::clone() const {
    return create(inner_->clone());
}

} // namespace engine
