#include "screens/BaseLayer.h"

#include "engine/director/Director.h"
#include "screens/VisibleRect.h"

using engine::Director;
using engine::Object;

bool BaseLayer::init() {
    if (!Layer::init())
        return false;
    // The layer registers its keyboard listener for itself whenever it enters the scene.
    setKeyboardEnabled(true);
    loadUI();
    return true;
}

void BaseLayer::onKeyReleased(engine::KeyCode /*key*/) {}

void BaseLayer::onEntryTransitionFinished() {
    Layer::onEntryTransitionFinished();
    engine::NotificationCenter& centre = Director::instance()->notifications();
    // An entry finished twice without an exit must not make every notification arrive twice.
    centre.removeObserver(this, kResumeNotification);
    centre.removeObserver(this, kPauseNotification);
    centre.removeObserver(this, Director::kScreenResizedNotification);
    centre.addObserver(this, kResumeNotification, [this](Object* sender) { onResume(sender); });
    centre.addObserver(this, kPauseNotification, [this](Object* sender) { onPause(sender); });
    centre.addObserver(this, Director::kScreenResizedNotification, [this](Object*) {
        VisibleRect::reset();
        onScreenResized();
    });
}

void BaseLayer::onExit() {
    Director::instance()->notifications().removeAllObservers(this);
    Layer::onExit();
}
