/*
 * Turns accumulated frame time into the fraction given to updatePrecise; step and isDone share one
 * tolerance, so the step that passes exactly 1.0 also leaves isDone true.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startOn(Node* target) {
    target_ = target;
    elapsed_ = 0.0;
}

void Action::step(double dt) {
    elapsed_ += std::max(0.0, dt);
    if (duration_ <= 0.0f || elapsed_ + kTimeEpsilon >= duration_)
        updatePrecise(1.0);
    else
        updatePrecise(elapsed_ / duration_);
}

void Action::stop() {
    target_ = nullptr;
}

void Action::unbind() {
    target_ = nullptr;
}

bool Action::isDone() const {
    return elapsed_ + kTimeEpsilon >= duration_;
}

} // namespace engine
