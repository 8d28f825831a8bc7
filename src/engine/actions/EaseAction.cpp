/*
 * Drives one retained inner action, passing each step's time through ease before handing it on.
 */
#include "engine/actions/EaseAction.h"

namespace engine {

bool EaseAction::init(Action* inner) {
    if (!inner)
        return false;
    inner_ = inner;
    inner_->retain();
    setDuration(inner->duration());
    return true;
}

EaseAction::~EaseAction() {
    if (inner_)
        inner_->release();
}

void EaseAction::startOn(Node* target) {
    Action::startOn(target);
    inner_->startOn(target);
    innerRunning_ = true;
}

void EaseAction::updatePrecise(double t) {
    // From t = 1 on, the inner action gets exactly 1, whatever ease returns.
    if (innerRunning_)
        inner_->updatePrecise(t >= 1.0 ? 1.0 : ease(t));
}

void EaseAction::stop() {
    if (innerRunning_) {
        // Cleared first, so a nested stop cannot stop the inner action twice.
        innerRunning_ = false;
        inner_->stop();
    }
    Action::stop();
}

void EaseAction::unbind() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->unbind();
    }
    Action::unbind();
}

} // namespace engine
