#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/math/Vec2.h"

namespace engine {

// Shifts a node by an offset at constant speed. It adds only its own change to the position
// each step, so several shifts (and other incremental actions) running on one node together
// add up.
class MoveBy : public IntervalAction {
public:
    // A shift by offset taking duration seconds; null when it cannot be made.
    static MoveBy* create(float duration, const Vec2& offset);

    // Sets the parameters (the factory calls it); true on success.
    bool init(float duration, const Vec2& offset);

    // The steps the action manager drives (see Action).
    void startOn(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

    // The shift back: the same duration with the opposite offset.
    MoveBy* reverse() const;

    // The offset of the whole shift.
    const Vec2& offset() const { return offset_; }

private:
    MoveBy() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

    Vec2 offset_;
    Vec2 applied_;
};

} // namespace engine
