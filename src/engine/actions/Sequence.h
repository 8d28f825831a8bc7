#pragma once

#include "engine/actions/Action.h"

#include <cstddef>
#include <vector>

namespace engine {

// Runs actions one after another; its duration is the sum of theirs. Time carries over: a step
// that takes the sequence past the end of one part finishes that part (update(1), then stop) and
// hands the rest of the step to the next parts, so the whole sequence ends exactly after the sum
// of the durations, and instant parts (call-backs) run in the step that reaches them. Each part
// captures its start values when the sequence reaches it. The sequence only runs forwards: a
// finished part is not revisited when an easing swings the time back.
class Sequence : public Action {
public:
    // A sequence of the given actions (null entries are skipped); null when it cannot be made.
    static Sequence* create(const std::vector<Action*>& actions);

    // A sequence of the given actions, listed as arguments.
    template <class... More>
    static Sequence* create(Action* first, More*... more) {
        return create(std::vector<Action*>{first, more...});
    }

    // Sets the parameters (the factory calls it); true on success.
    bool init(const std::vector<Action*>& actions);

    // Releases the parts.
    ~Sequence() override;

    // The steps the action manager drives (see Action).
    void startOn(Node* target) override;
    void update(float t) override { updatePrecise(t); }
    void updatePrecise(double t) override;
    void stop() override;
    void unbind() override;
    Action* clone() const override;

private:
    Sequence() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

    std::vector<Action*> parts_;
    std::vector<double> starts_;
    double total_ = 0.0;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

} // namespace engine
