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

void EaseAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

void EaseAction::updatePrecise(double t) {
    if (innerRunning_)
        inner_->updatePrecise(t >= 1.0 ? 1.0 : ease(t));
}

void EaseAction::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    Action::stop();
}

} // namespace engine
