#include "engine/actions/EaseBackOut.h"

namespace engine {

EaseBackOut* EaseBackOut::create(Action* inner) {
    return createInitialised<EaseBackOut>(inner);
}

float EaseBackOut::ease(float t) const {
    constexpr double s = 1.70158;
    const double u = t - 1.0;
    return static_cast<float>(u * u * ((s + 1.0) * u + s) + 1.0);
}

Action* EaseBackOut::clone() const {
    return create(inner_->clone());
}

} // namespace engine
