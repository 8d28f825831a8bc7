#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Base of actions that take no time: they act in update(1), at the first step that reaches
// them, exactly once.
class InstantAction : public Action {
public:
    // Does the action's work once; later calls do nothing.
    void update(float t) override;

    // Resets the once-only guard.
    void startOn(Node* target) override;

protected:
    // The action's work.
    virtual void execute() = 0;

private:
    bool done_ = false;
};

} // namespace engine
