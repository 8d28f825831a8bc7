#pragma once

#include "engine/actions/InstantAction.h"

#include <functional>

namespace engine {

// Calls a function once, at the step that reaches it.
class CallBack : public InstantAction {
public:
    // A call of fn; null when fn is empty or the action cannot be made.
    static CallBack* create(const std::function<void()>& fn);

    // Sets the parameters (the factory calls it); true on success.
    bool init(const std::function<void()>& fn);

    // The steps the action manager drives (see Action).
    Action* clone() const override;

protected:
    // The action's one-time work.
    void execute() override;

private:
    CallBack() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

    std::function<void()> fn_;
};

} // namespace engine
