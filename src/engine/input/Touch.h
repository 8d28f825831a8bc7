#pragma once

#include "engine/base/Object.h"
#include "engine/math/Vec2.h"

namespace engine {

// One finger on the screen (or the mouse on the desktop) from touch-down to touch-up, with its
// locations in design coordinates (world space of the running scene).
class Touch : public Object {
public:
    // A touch that began at location.
    Touch(int id, const Vec2& location) : id_(id), start_(location), previous_(location), location_(location) {}

    // The identifier the platform gave the touch.
    int id() const { return id_; }

    // Where the touch is now.
    const Vec2& location() const { return location_; }

    // Where it was before the latest move.
    const Vec2& previousLocation() const { return previous_; }

    // Where it began.
    const Vec2& startLocation() const { return start_; }

    // Records a new location (the dispatcher calls this).
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
};

} // namespace engine
