#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

// Back-out easing: runs quickly past the end value, then settles back onto it. With u = t - 1
// and s = 1.70158, time t becomes u^2 ((s + 1) u + s) + 1, peaking near 1.1 at t = 0.58.
class EaseBackOut : public EaseAction {
public:
    // inner with back-out timing; null when inner is null.
    static EaseBackOut* create(Action* inner);

    // The steps the action manager drives (see Action).
    Action* clone() const override;

protected:
    // The steps the action manager drives (see Action).
    double ease(double t) const override;

private:
    EaseBackOut() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
};

} // namespace engine
