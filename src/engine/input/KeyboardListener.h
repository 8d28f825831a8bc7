#pragma once

#include "engine/base/Factory.h"
#include "engine/base/Object.h"
#include "engine/input/KeyCode.h"

#include <functional>

namespace engine {

class Node;

// Hears key presses and releases for a node while the node is running.
class KeyboardListener : public Object {
public:
    // A new listener with no call-backs; owned by the autorelease pool.
    static KeyboardListener* create();

    // Nothing to set up; true.
    bool init() { return true; }

    // A key went down.
    std::function<void(KeyCode)> onKeyPressed;

    // A key came up.
    std::function<void(KeyCode)> onKeyReleased;

    // Whether the listener takes part in dispatch (default true).
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // The node the listener was registered for, or null.
    Node* node() const { return node_; }

private:
    KeyboardListener() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
    friend class InputDispatcher;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool registered_ = false;
};

} // namespace engine
