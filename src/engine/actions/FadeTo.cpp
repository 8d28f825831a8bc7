/*
 * Blends opacity from the value read at the start to a stored end value.
 */
#include "engine/actions/FadeTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createInitialised<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initInterval(duration);
}

void FadeTo::startOn(Node* target) {
    IntervalAction::startOn(target);
    start_ = target->opacity();
}

void FadeTo::update(float t) {
    if (!target_)
        return;
    // From 255 to 0 at t = 0.25 this gives 191.25, which is set as 191.
    const float v = start_ + (static_cast<float>(end_) - start_) * t;
    // Clamped before the cast, since an overshooting easing can pass t above 1 and uint8_t would
    // wrap.
    target_->setOpacity(static_cast<uint8_t>(std::lround(v < 0 ? 0 : (v > 255 ? 255 : v))));
}

Action* FadeTo::clone() const {
    return create(duration(), end_);
}

} // namespace engine
