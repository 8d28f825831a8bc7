#include "engine/actions/TargetedAction.h"

#include "engine/scene/Node.h"

namespace engine {

TargetedAction* TargetedAction::create(Node* target, Action* action) {
    return createInitialised<TargetedAction>(target, action);
}

bool TargetedAction::init(Node* target, Action* action) {
    if (!target || !action)
        return false;
    forced_ = target;
    forced_->retain();
    inner_ = action;
    inner_->retain();
    setDuration(action->duration());
    return true;
}

TargetedAction::~TargetedAction() {
    if (inner_)
        inner_->release();
    if (forced_)
        forced_->release();
}

void TargetedAction::startOn(Node* target) {
    Action::startOn(target);
    inner_->startOn(forced_);
    innerRunning_ = true;
}

void TargetedAction::updatePrecise(double t) {
    if (innerRunning_)
        inner_->updatePrecise(t);
}

void TargetedAction::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    Action::stop();
}

void TargetedAction::unbind() {
    // The other node is alive (retained here); the inner action is let go of without its stop
    // hook all the same, as the whole action is being discarded.
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->unbind();
    }
    Action::unbind();
}

Action* TargetedAction::clone() const {
    return create(forced_, inner_->clone());
}

} // namespace engine
