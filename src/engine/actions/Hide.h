#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Makes the node invisible, at the step that reaches it.
class Hide : public InstantAction {
public:
    // A new hide action.
    static Hide* create();

    bool init() { return true; }
    Action* clone() const override;

protected:
    void execute() override;

private:
    Hide() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
};

} // namespace engine
