#pragma once

#include "engine/scene/ColorLayer.h"

namespace engine {
class Node;
class Widget;
}

// The base of every pop-up view: a dim backdrop over the whole screen, above its parent's other
// children, that swallows every touch so nothing under the view reacts while it is open. When
// the screen is resized the view fits itself to the new visible area again.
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

    // The screen was resized: the backdrop covers the new visible area, the screen layout takes
    // its size and centre, and the opened panel its scale (an opening still under way ends at
    // once). Subclasses that place more themselves extend it.
    virtual void onScreenResized();

    // The view drawn on top among root and its descendants (the one the player sees and a back
    // key closes), or null when none is open.
    static BaseView* topmostOn(engine::Node* root);

protected:
    BaseView() = default;

    // Loads a screen's layout file, gives its root the size of the visible area, lays it out,
    // centres it on the screen and adds it to the view. Null, adding nothing, when the file is
    // missing or damaged.
    engine::Widget* addScreenLayout(const char* file);

    // Opens a panel from scale 0 with a back-out easing (a slight overshoot) to full size, or to
    // the screen's width when the panel is wider than the screen.
    void popIn(engine::Node* panel);

    template <class T, class... Args>
    friend T* engine::createInitialised(Args&&... args);

private:
    // The scale at which a panel fits the screen's width (at most 1).
    static float fittingScale(const engine::Node* panel);

    // The layout added by addScreenLayout and the panel opened by popIn (children of the view).
    engine::Widget* screenLayout_ = nullptr;
    engine::Node* openedPanel_ = nullptr;
};
