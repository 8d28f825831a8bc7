#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Makes the node invisible, at the step that reaches it.
class Hide : public InstantAction {
public:
    // A new hide action.
    static Hide* create();

    // Sets the parameters (the factory calls it); true on success.
    bool init() { return true; }

    // The steps the action manager drives (see Action).
    Action* clone() const override;

protected:
    // The action's one-time work.
    void execute() override;

private:
    Hide() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
};

} // namespace engine
