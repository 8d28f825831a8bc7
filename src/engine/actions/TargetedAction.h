#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Runs an action on another node than the one it is run on: placed in a sequence on one node,
// it changes a second node at that point of the sequence. The other node is retained.
class TargetedAction : public Action {
public:
    // action, applied to target; null when either is null.
    static TargetedAction* create(Node* target, Action* action);

    // Sets the parameters (the factory calls it); true on success.
    bool init(Node* target, Action* action);

    // Releases the parts.
    ~TargetedAction() override;

    // The steps the action manager drives (see Action).
    void startOn(Node* target) override;
    void update(float t) override { updatePrecise(t); }
    void updatePrecise(double t) override;
    void stop() override;
    void unbind() override;
    Action* clone() const override;

    // The node the inner action changes.
    Node* forcedTarget() const { return forced_; }

private:
    TargetedAction() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

    Node* forced_ = nullptr;
    Action* inner_ = nullptr;
    bool innerRunning_ = false;
};

} // namespace engine
