#pragma once

#include "engine/input/KeyCode.h"
#include "engine/base/Factory.h"
#include "engine/scene/ColorLayer.h"
#include "engine/ui/TouchEventType.h"
#include "engine/ui/Widget.h"

namespace engine {
class ListView;
class Node;
class Object;
} // namespace engine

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
    // result createBuilt looks at); false when the colour layer cannot be initialised.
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

    // The back key (Escape on the desktop) was pressed while this view is on top: closes it as
    // its close button does. The base calls dismiss.
    virtual void onBackKey() { dismiss(); }

    // A key was pressed while this view is on top, before the game's shortcuts see it: true
    // when the view took it (a view that is typed into). The base takes none.
    virtual bool onTypedKey(engine::KeyCode) { return false; }

    // The screen was resized: the backdrop covers the new visible area, the screen layout takes
    // its size and centre, and the opened panel its scale (an opening still under way ends at
    // once). Subclasses that place more themselves extend it.
    virtual void onScreenResized();

    // The view drawn on top among root and its descendants (the one the player sees and a back
    // key closes), or null when none is open.
    static BaseView* topmostOn(engine::Node* root);

    // The touch handler of the view's widgets (see itemHandler); the base does nothing.
    virtual void onItemAction(engine::Object* sender, engine::TouchEventType type) {}

    // The dialog panel of a screen set up with setUpPanel; null before, and for other views.
    engine::Node* panel() const { return panel_; }

protected:
    BaseView() = default;

    // A new view of class View, or null when its initUI failed, its layout file included (a
    // screen without its close button would block the game for good). The view is in the
    // autorelease pool, which frees it when nobody takes it.
    template <class View>
    static View* createBuilt() {
        View* view = engine::createInitialised<View>();
        return view && view->built_ ? view : nullptr;
    }

    // Whether initUI has finished and succeeded.
    bool isBuilt() const { return built_; }

    // A touch handler that hands every touch to onItemAction.
    engine::Widget::TouchHandler itemHandler();

    // Builds what every full screen shares from its layout file (see addScreenLayout): the
    // panel "bg", whose close button "closeBtn" hands its touches to onItemAction and whose
    // title "Text_1" in the title bar "topbg" shows the localised text of titleKey; then starts
    // the pop-in. False when the file, the panel or the close button is missing.
    bool setUpPanel(const char* file, const char* titleKey);

    // The panel's list "listview", without a scroll bar; null when it is missing.
    engine::ListView* setUpPanelList();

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

    engine::Node* panel_ = nullptr;
    bool built_ = false;
    // The layout added by addScreenLayout and the panel opened by popIn (children of the view).
    engine::Widget* screenLayout_ = nullptr;
    engine::Node* openedPanel_ = nullptr;
};
