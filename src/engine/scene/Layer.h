#pragma once

#include "engine/input/KeyCode.h"
#include "engine/scene/Node.h"

namespace engine {

class KeyboardListener;
class Touch;
class TouchListener;

// A plain full-screen node that groups the contents of a screen; sized to the visible area when
// made. A layer can take touches and keys through its own virtual handlers: with touches
// enabled it registers a touch listener for itself (one touch at a time, swallowing the touches
// it claims) while it is running, and likewise a keyboard listener with keys enabled.
class Layer : public Node {
public:
    // A new empty layer, owned by the autorelease pool; null when it cannot be made.
    static Layer* create();

    // Sizes the layer to the visible area; subclasses extend it.
    bool init() override;

    // Drops the layer's listeners.
    ~Layer() override;

    // Whether the layer's touch handlers are called (default false).
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled);

    // Whether a touch the layer claims is kept from the nodes under it (default true).
    bool swallowsTouches() const { return swallowTouches_; }
    void setSwallowsTouches(bool swallow);

    // Whether the layer's key handlers are called (default false).
    bool isKeyboardEnabled() const { return keyboardEnabled_; }
    void setKeyboardEnabled(bool enabled);

    // A touch begins anywhere on the screen: return true to claim it. The base claims nothing.
    virtual bool onTouchBegan(Touch* /*touch*/) { return false; }

    // A claimed touch moved, ended or was cancelled. The base does nothing.
    virtual void onTouchMoved(Touch* /*touch*/) {}
    virtual void onTouchEnded(Touch* /*touch*/) {}
    virtual void onTouchCancelled(Touch* /*touch*/) {}

    // A key went down or came up. The base does nothing.
    virtual void onKeyPressed(KeyCode /*key*/) {}
    virtual void onKeyReleased(KeyCode /*key*/) {}

    // Registers the enabled listeners, then enters as any node.
    void onEnter() override;

    // Drops the layer's listeners with the rest of the clean-up; they are registered again when
    // the layer next enters.
    void cleanup() override;

protected:
    Layer() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

private:
    void registerListeners();
    void dropTouchListener();
    void dropKeyboardListener();

    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool keyboardEnabled_ = false;
    TouchListener* touchListener_ = nullptr;
    KeyboardListener* keyboardListener_ = nullptr;
};

} // namespace engine
