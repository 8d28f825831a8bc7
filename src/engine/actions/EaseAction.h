#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Base of the easings: runs an inner action with its time remapped by ease(t). Subclasses
// supply ease and clone.
class EaseAction : public Action {
public:
    // Sets the parameters (the factory calls it); true on success.
    bool init(Action* inner);

    // Releases the parts.
    ~EaseAction() override;

    // The steps the action manager drives (see Action).
    void startOn(Node* target) override;
    void update(float t) override { updatePrecise(t); }
    void updatePrecise(double t) override;
    void stop() override;
    void unbind() override;

    // The action whose time is remapped.
    Action* inner() const { return inner_; }

protected:
    // The remapped time for t in [0, 1]; must map 0 to 0 and 1 to 1.
    virtual double ease(double t) const = 0;

    Action* inner_ = nullptr;

private:
    bool innerRunning_ = false;
};

} // namespace engine
