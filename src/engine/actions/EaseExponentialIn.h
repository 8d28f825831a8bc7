#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

// Exponential ease-in: starts slowly and speeds up, time t becoming 2^(10 (t - 1)) (0 at 0).
class EaseExponentialIn : public EaseAction {
public:
    // inner with exponential ease-in timing; null when inner is null.
    static EaseExponentialIn* create(Action* inner);

    // The steps the action manager drives (see Action).
    Action* clone() const override;

protected:
    // The steps the action manager drives (see Action).
    double ease(double t) const override;

private:
    EaseExponentialIn() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
};

} // namespace engine
