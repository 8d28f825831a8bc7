#pragma once

#include "engine/scene/ColorLayer.h"

namespace engine {
class Widget;
}

// The base of every pop-up view: a dim backdrop over the whole screen, above its parent's other
// children, that swallows every touch so nothing under the view reacts while it is open.
class BaseView : public engine::ColorLayer {
public:
    // The backdrop's colour: black at alpha 120 of 255.
    static constexpr unsigned char kBackdropAlpha = 120;

    // The local z-order that keeps a view above the rest of its parent.
    static constexpr int kViewZOrder = 1000;

    // Seconds a view's panel takes to open.
    static constexpr float kOpenDuration = 0.3f;

    // Initialises the backdrop, takes touches and builds the contents with initUI (whose
    // result is not looked at); false when the colour layer cannot be initialised.
    bool init() override;

    // Claims every touch that begins anywhere on the screen; true.
    bool onTouchBegan(engine::Touch* touch) override;

    // Finishes the entry as any layer.
    void onEntryTransitionFinished() override;

    // Leaves as any layer.
    void onExit() override;

    // Builds the view's contents; the base builds nothing and succeeds.
    virtual bool initUI() { return true; }

    // Takes the view off the screen: removes it from its parent.
    virtual void dismiss();

protected:
    BaseView() = default;

    // Loads a screen's layout file, gives its root the size of the visible area, lays it out,
    // centres it on the screen and adds it to the view. Null, adding nothing, when the file is
    // missing or damaged.
    engine::Widget* addScreenLayout(const char* file);

    // Opens a panel from scale 0 with a back-out easing (a slight overshoot) to full size, or to
    // the screen's width when the panel is wider than the screen.
    static void popIn(engine::Node* panel);

    template <class T, class... Args>
    friend T* engine::createInitialised(Args&&... args);
};
