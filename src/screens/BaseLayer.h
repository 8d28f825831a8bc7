#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Object;
}

// The base of a full screen: builds its contents with loadUI, hears key releases, and turns the
// application's "onPause"/"onResume" and the screen's resizing into virtual calls from its
// entry's end to its exit.
class BaseLayer : public engine::Layer {
public:
    // The notifications the application posts when it goes to the background and comes back.
    static constexpr const char* kPauseNotification = "onPause";
    static constexpr const char* kResumeNotification = "onResume";

    // Initialises the layer, listens to key releases and builds the contents with loadUI;
    // false when the engine layer cannot be initialised.
    bool init() override;

    // A key was released; the base does nothing with it.
    void onKeyReleased(engine::KeyCode key) override;

    // Finishes the entry as any node, then starts listening to "onResume" and "onPause".
    void onEntryTransitionFinished() override;

    // Stops listening to every notification, then leaves as any node.
    void onExit() override;

    // Builds the screen's contents; empty in the base.
    virtual void loadUI() {}

    // The application came back to the foreground; sender is the notification's object.
    // Empty in the base.
    virtual void onResume(engine::Object* sender) {}

    // The application went to the background; sender is the notification's object.
    // Empty in the base.
    virtual void onPause(engine::Object* sender) {}

    // The screen was resized (a desktop window): the visible area has a new size, and
    // VisibleRect already gives it. Empty in the base.
    virtual void onScreenResized() {}

protected:
    BaseLayer() = default;
    template <class T, class... Args>
    friend T* engine::createInitialised(Args&&... args);
};
