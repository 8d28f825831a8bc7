#pragma once

#include "engine/base/Factory.h"
#include "engine/base/Object.h"

namespace engine {

class Node;

// A change of a node over time, run by the action manager. Timing: an action of duration d
// accumulates the deltas of the frame steps that advance it; each step calls update(t) with the
// fraction t = elapsed / d, capped at 1, and the action is done at the first step where elapsed
// reaches d (within one microsecond, so that deltas such as 0.1 add up to durations such as
// 0.2f). A duration of 0 finishes at its first step with update(1). The manager then calls
// stop(). Composite actions (sequence, spawn, easing) drive their parts through updatePrecise.
// An action object runs in one place at a time; use clone() to run the same change twice.
class Action : public Object {
public:
    // The tolerance with which elapsed time counts as reaching a duration, in seconds.
    static constexpr double kTimeEpsilon = 1e-6;

    // Tag of an action that was given none.
    static constexpr int kNoTag = -1;

    // The duration in seconds.
    float duration() const { return duration_; }

    // Seconds accumulated by step() since the action started.
    double elapsed() const { return elapsed_; }

    // The node the action changes (null before it starts).
    Node* target() const { return target_; }

    // An integer label for lookups (default kNoTag).
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // Binds the action to target and captures its start values; resets the elapsed time.
    virtual void startOn(Node* target);

    // Advances by dt seconds and calls update with the new fraction.
    virtual void step(double dt);

    // Applies the state at fraction t of the duration (0 start, 1 end; easing may pass values
    // outside [0, 1]).
    virtual void update(float t) = 0;

    // The same with the fraction in double precision, which is what step and the composite
    // actions call, so that long sequences keep their boundaries exact. By default it calls
    // update; composite actions override it.
    virtual void updatePrecise(double t) { update(static_cast<float>(t)); }

    // Called once when the action finishes or is stopped early; the base unbinds the target.
    virtual void stop();

    // Lets go of the target without the stop hook, because the target is being destroyed:
    // nothing may touch it any more. Composite actions pass it on to their running parts and
    // stop advancing. The action may then be run again on another node.
    virtual void unbind();

    // Whether the elapsed time has reached the duration.
    virtual bool isDone() const;

    // A fresh copy with the same parameters, not started, owned by the autorelease pool.
    virtual Action* clone() const = 0;

protected:
    Action() = default;

    // Sets the duration; negative values count as 0.
    void setDuration(float d) { duration_ = d < 0 ? 0.0f : d; }

    Node* target_ = nullptr;

private:
    float duration_ = 0.0f;
    double elapsed_ = 0.0;
    int tag_ = kNoTag;
};

} // namespace engine
