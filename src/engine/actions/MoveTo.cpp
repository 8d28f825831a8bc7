/*
 * Interpolates from the position read at the start to a stored end.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createInitialised<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initInterval(duration);
}

void MoveTo::startOn(Node* target) {
    IntervalAction::startOn(target);
    start_ = target->position();
}

void MoveTo::update(float t) {
    if (!target_)
        return;
    // The end is set directly at t = 1, because the sum could miss it by float rounding; a t above
    // 1 goes past it.
    target_->setPosition(t == 1.0f ? end_ : start_ + (end_ - start_) * t);
}

Action* MoveTo::clone() const {
    return create(duration(), end_);
}

} // namespace engine
