#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Makes the node visible, at the step that reaches it.
class Show : public InstantAction {
public:
    // A new show action.
    static Show* create();

    // Sets the parameters (the factory calls it); true on success.
    bool init() { return true; }

    // The steps the action manager drives (see Action).
    Action* clone() const override;

protected:
    // The action's one-time work.
    void execute() override;

private:
    Show() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
};

} // namespace engine
