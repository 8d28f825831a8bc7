#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Makes the node visible, at the step that reaches it.
class Show : public InstantAction {
public:
    // A new show action.
    static Show* create();

    bool init() { return true; }
    Action* clone() const override;

protected:
    void execute() override;

private:
    Show() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
};

} // namespace engine
