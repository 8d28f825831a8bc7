/*
 * Connects a node to touch and key input through one listener of each kind, whose callbacks
 * forward to the layer's virtual handlers. Enabling input registers the listener at once on a
 * running layer, otherwise in onEnter. Listeners go when input is disabled, in cleanup and in the
 * destructor, but not in onExit, so a layer removed without cleanup keeps them.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/input/KeyboardListener.h"
#include "engine/input/TouchListener.h"

namespace engine {

Layer* Layer::create() {
    return createInitialised<Layer>();
}

bool Layer::init() {
    if (!Node::init())
        return false;
    setContentSize(Director::instance()->visibleSize());
    return true;
}

Layer::~Layer() {
    // The callbacks capture a plain this pointer, so the listeners must be out of the dispatcher
    // before the layer is gone.
    dropTouchListener();
    dropKeyboardListener();
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_)
        return;
    touchEnabled_ = enabled;
    if (!enabled)
        dropTouchListener();
    else if (isRunning())
        registerListeners();
}

void Layer::setSwallowsTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (touchListener_)
        touchListener_->setSwallowTouches(swallow);
}

void Layer::setKeyboardEnabled(bool enabled) {
    if (enabled == keyboardEnabled_)
        return;
    keyboardEnabled_ = enabled;
    if (!enabled)
        dropKeyboardListener();
    else if (isRunning())
        registerListeners();
}

void Layer::onEnter() {
    // Comes before the base call, which enters the children, so this layer's listeners are
    // registered ahead of those its children add on entering.
    registerListeners();
    Node::onEnter();
}

void Layer::cleanup() {
    dropTouchListener();
    dropKeyboardListener();
    Node::cleanup();
}

// May be called repeatedly: a kind that already has its listener is skipped, so entering again
// without a cleanup adds no second one.
void Layer::registerListeners() {
    InputDispatcher& input = Director::instance()->input();
    if (touchEnabled_ && !touchListener_) {
        touchListener_ = TouchListener::create();
        if (touchListener_) {
            touchListener_->retain();
            touchListener_->setSwallowTouches(swallowTouches_);
            touchListener_->onBegan = [this](Touch* t) { return onTouchBegan(t); };
            touchListener_->onMoved = [this](Touch* t) { onTouchMoved(t); };
            touchListener_->onEnded = [this](Touch* t) { onTouchEnded(t); };
            touchListener_->onCancelled = [this](Touch* t) { onTouchCancelled(t); };
            input.addTouchListener(touchListener_, this);
        }
    }
    if (keyboardEnabled_ && !keyboardListener_) {
        keyboardListener_ = KeyboardListener::create();
        if (keyboardListener_) {
            keyboardListener_->retain();
            keyboardListener_->onKeyPressed = [this](KeyCode k) { onKeyPressed(k); };
            keyboardListener_->onKeyReleased = [this](KeyCode k) { onKeyReleased(k); };
            input.addKeyboardListener(keyboardListener_, this);
        }
    }
}

void Layer::dropTouchListener() {
    if (!touchListener_)
        return;
    // The field is cleared before the dispatcher is called, so a nested call returns early and the
    // retain from registerListeners is released just once.
    TouchListener* listener = touchListener_;
    touchListener_ = nullptr;
    Director::instance()->input().removeListener(listener);
    listener->release();
}

void Layer::dropKeyboardListener() {
    if (!keyboardListener_)
        return;
    KeyboardListener* listener = keyboardListener_;
    keyboardListener_ = nullptr;
    Director::instance()->input().removeListener(listener);
    listener->release();
}

} // namespace engine
