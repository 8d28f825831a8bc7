#pragma once

#include "engine/actions/Action.h"

#include <cstddef>
#include <vector>

namespace engine {

// Runs actions at the same time, all starting together; its duration is the longest of theirs.
// Each part finishes (update(1), then stop) at the step that reaches its own duration.
class Spawn : public Action {
public:
    // A spawn of the given actions (null entries are skipped); null when it cannot be made.
    static Spawn* create(const std::vector<Action*>& actions);

    // A spawn of the given actions, listed as arguments.
    template <class... More>
    static Spawn* create(Action* first, More*... more) {
        return create(std::vector<Action*>{first, more...});
    }

    // Sets the parameters (the factory calls it); true on success.
    bool init(const std::vector<Action*>& actions);

    // Releases the parts.
    ~Spawn() override;

    // The steps the action manager drives (see Action).
    void startOn(Node* target) override;
    void update(float t) override { updatePrecise(t); }
    void updatePrecise(double t) override;
    void stop() override;
    void unbind() override;
    Action* clone() const override;

private:
    Spawn() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

    std::vector<Action*> parts_;
    std::vector<bool> finished_;
    double total_ = 0.0;
};

} // namespace engine
