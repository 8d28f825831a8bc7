#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Removes the node from its parent with clean-up, at the step that reaches it (ends a one-shot
// effect's sequence).
class RemoveSelf : public InstantAction {
public:
    // A new remove action.
    static RemoveSelf* create();

    // Nothing to set up; true.
    bool init() { return true; }

    // The steps the action manager drives (see Action).
    Action* clone() const override;

protected:
    // The action's one-time work.
    void execute() override;

private:
    RemoveSelf() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
};

} // namespace engine
