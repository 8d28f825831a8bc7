#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/KeyModifiers.h"
#include "engine/math/Vec2.h"

#include <functional>
#include <map>
#include <cstddef>
#include <vector>

namespace engine {

class KeyboardListener;
class Node;
class Touch;
class TouchListener;

// Delivers touches and keys to the listeners of nodes in the running scene. A beginning touch
// is offered to the touch listeners in drawing order from the top (the node drawn last first;
// several listeners of one node in the order they were added), skipping listeners that are
// disabled or whose node is hidden, disabled or under a hidden or disabled ancestor, until a
// listener that claims it swallows it. Moves, the end and a cancellation go only to the
// listeners that claimed the touch. Keys go to every enabled keyboard listener of a running
// node, in the order they were added. Platform backends and tests feed it through the touch and
// key functions, with locations in design coordinates. Delivering a touch or key begins the
// frame that will show its result (see ActionManager), so an action a handler runs shows its
// start values for one frame. Main thread only.
class InputDispatcher {
public:
    InputDispatcher() = default;
    InputDispatcher(const InputDispatcher&) = delete;
    InputDispatcher& operator=(const InputDispatcher&) = delete;
    // Forgets every listener and touch.
    ~InputDispatcher();

    // Registers listener (retained) for node; false when either is null or the listener is
    // already registered. The node's clean-up removes it.
    bool addTouchListener(TouchListener* listener, Node* node);

    // Registers a keyboard listener (retained) for node; false as above.
    bool addKeyboardListener(KeyboardListener* listener, Node* node);

    // Unregisters and releases a listener; a touch it claimed is not delivered to it any more.
    void removeListener(TouchListener* listener);
    void removeListener(KeyboardListener* listener);

    // Unregisters every listener of node.
    void removeListenersForNode(const Node* node);

    // The mouse wheel turned by notches (positive away from the player) with the pointer at
    // location: offered to the touch listeners in touch order until one takes it; returns
    // whether one did.
    bool scrolled(const Vec2& location, float notches);

    // A touch went down at location; returns whether any listener claimed it.
    bool touchBegan(int id, const Vec2& location);

    // A touch moved to location.
    void touchMoved(int id, const Vec2& location);

    // A touch was lifted at location.
    void touchEnded(int id, const Vec2& location);

    // The platform cancelled a touch.
    void touchCancelled(int id);

    // A key went down / came up with the modifier keys held at that moment.
    void keyPressed(KeyCode key, const KeyModifiers& modifiers = KeyModifiers());
    void keyReleased(KeyCode key, const KeyModifiers& modifiers = KeyModifiers());

    // The modifier keys held with the key being delivered (or delivered last), so that a
    // handler can tell Ctrl+Z from Z.
    const KeyModifiers& keyModifiers() const { return modifiers_; }

    // The longest time between the two clicks of a double-click, in seconds, as the desktop
    // has it (the window backend sets it; 0.5 until then, the usual desktop default).
    double doubleClickInterval() const { return doubleClickInterval_; }
    void setDoubleClickInterval(double seconds);

    // The number of registered touch listeners.
    size_t touchListenerCount() const;

    // The number of touches between began and end.
    size_t activeTouchCount() const { return active_.size(); }

    // Forgets every listener and every active touch, without calling anything.
    void clear();

private:
    // Offers a key to every enabled keyboard listener on a running node, through one of its two handlers.
    void dispatchKey(KeyCode key, const KeyModifiers& modifiers,
                     std::function<void(KeyCode)> KeyboardListener::*handler);
    struct ActiveTouch {
        Touch* touch = nullptr;
        std::vector<TouchListener*> claimers;
    };

    std::vector<TouchListener*> listenersInTouchOrder() const;
    void finishTouch(int id, const Vec2* location, bool cancelled);
    void compact();

    std::vector<TouchListener*> touchListeners_;
    std::vector<KeyboardListener*> keyListeners_;
    std::map<int, ActiveTouch> active_;
    KeyModifiers modifiers_;
    int dispatching_ = 0;
    double doubleClickInterval_ = 0.5;
};

} // namespace engine
