#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/math/Vec2.h"

namespace engine {

// Moves a node in a straight line, at constant speed, from where it is when the action starts
// to a given position; at the end it sits exactly there.
class MoveTo : public IntervalAction {
public:
    // A move to position taking duration seconds; null when it cannot be made.
    static MoveTo* create(float duration, const Vec2& position);

    // Sets the parameters (the factory calls it); true on success.
    bool init(float duration, const Vec2& position);

    // The steps the action manager drives (see Action).
    void startOn(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

private:
    MoveTo() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

    Vec2 start_;
    Vec2 end_;
};

} // namespace engine
