#pragma once

#include "engine/base/Factory.h"
#include "engine/base/Object.h"

#include "engine/math/Vec2.h"

#include <functional>

namespace engine {

class Node;
class Touch;

// Takes touches one at a time for a node. When a touch begins, onBegan decides whether to claim
// it (true); only a claimer hears the touch's moves, end or cancellation. A claimer that
// swallows touches keeps them from every listener under it.
class TouchListener : public Object {
public:
    // A new listener that claims nothing until onBegan is set; owned by the autorelease pool.
    static TouchListener* create();

    // Nothing to set up; true.
    bool init() { return true; }

    // Decides whether to claim a touch that begins; unset means never.
    std::function<bool(Touch*)> onBegan;

    // A claimed touch moved.
    std::function<void(Touch*)> onMoved;

    // A claimed touch ended.
    std::function<void(Touch*)> onEnded;

    // A claimed touch was cancelled by the platform.
    std::function<void(Touch*)> onCancelled;

    // The mouse wheel turned by notches (positive away from the player) with the pointer at a
    // world location; returns whether the listener took it, which ends its way down.
    std::function<bool(const Vec2& location, float notches)> onScrolled;

    // Whether a claimed touch is kept from the listeners under this one (default false).
    bool swallowsTouches() const { return swallow_; }
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }

    // Whether the listener takes part in dispatch (default true).
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // The node the listener was registered for, or null.
    Node* node() const { return node_; }

private:
    TouchListener() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
    friend class InputDispatcher;

    Node* node_ = nullptr;
    bool swallow_ = false;
    bool enabled_ = true;
    bool registered_ = false;
};

} // namespace engine
