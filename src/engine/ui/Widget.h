#pragma once

#include "engine/render/ClipArea.h"
#include "engine/scene/Node.h"
#include "engine/ui/TouchEventType.h"

#include <functional>

namespace engine {

class ListView;
class TouchListener;

// The base of every UI widget: a node that can take touches (one at a time, claimed when the
// touch begins on it and swallowed so nothing underneath sees it), report them to a handler,
// clip its children, be cloned with its children, and be sized and placed as fractions of its
// parent by the layout pass. Widgets are anchored at their centre unless told otherwise.
class Widget : public Node, public ClipArea {
public:
    // The handler of a widget's touches: the widget and the stage of the touch.
    using TouchHandler = std::function<void(Widget* sender, TouchEventType type)>;

    // A plain widget; null when it cannot be made.
    static Widget* create();

    bool init() override;
    ~Widget() override;

    // ----- touches -----

    // Whether the widget takes touches (default false). A widget that takes none lets
    // touches through to what lies beneath.
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setTouchEnabled(bool enabled);

    // Sets the one handler of the widget's touches (an empty function removes it).
    void setTouchHandler(const TouchHandler& handler) { handler_ = handler; }

    // Whether a world point would start a touch on this widget: the widget and all its
    // ancestors are visible and enabled, the point lies in its rectangle and inside the clip
    // area of every clipping ancestor.
    bool acceptsTouchAt(const Vec2& worldPoint) const;

    // Whether the world point lies inside the clip area of every clipping ancestor.
    bool insideClippingAncestors(const Vec2& worldPoint) const;

    // Whether a touch is held on the widget and currently over it.
    bool isHighlighted() const { return highlighted_; }

    // Where the current or last touch began, moved to and ended, in world space.
    const Vec2& touchBeganPosition() const { return touchBegan_; }
    const Vec2& touchMovePosition() const { return touchMoved_; }
    const Vec2& touchEndPosition() const { return touchEnded_; }

    // The stages of a touch, run by the input dispatcher; subclasses override them to react
    // to touches themselves (calling the base keeps the handler informed). onTouchBegan
    // returns whether the widget claims the touch.
    virtual bool onTouchBegan(const Vec2& worldPoint);
    virtual void onTouchMoved(const Vec2& worldPoint);
    virtual void onTouchEnded(const Vec2& worldPoint);
    virtual void onTouchCancelled(const Vec2& worldPoint);

    // The mouse wheel over the widget: a widget that takes touches at worldPoint takes the
    // wheel too, scrolling the list it lies in (if any). Returns whether it took it.
    virtual bool onScrolled(const Vec2& worldPoint, float notches);

    // Registers the touch listener again if a clean-up removed it while the widget was away.
    void onEnter() override;

    // ----- clipping -----

    // Whether children are drawn (and touched) only inside the widget's rectangle (default false).
    bool isClippingEnabled() const { return clipping_; }
    void setClippingEnabled(bool enabled) { setDrawn(clipping_, enabled); }

    bool clipRectInWorld(Rect& worldRect) const override;
    const ClipArea* asClipArea() const override { return this; }

    // ----- layout -----

    // Makes the width and/or height a fraction of the parent's (the layout pass applies it).
    void setSizeFraction(bool useWidth, float width, bool useHeight, float height);

    // Makes the x and/or y position a fraction of the parent's width and height.
    void setPositionFraction(bool useX, float x, bool useY, float y);

    // Resolves this widget's fractions against its parent's current size (nothing without a
    // parent or without fractions).
    void applyFractions();

    // Called by the layout pass after the widget's size is settled; lays out its own content
    // (the list view arranges its items). Does nothing in the base.
    virtual void layoutContent() {}

    // ----- cloning -----

    // A copy of the widget and, recursively, of its widget children, with names, tags,
    // geometry, looks and handlers; null when it cannot be made. Children that are not
    // widgets are not copied.
    Widget* clone() const;

protected:
    Widget() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

    // A new, initialised widget of the same class for clone (subclasses override).
    virtual Widget* createCloneInstance() const;

    // Copies this class's properties from another widget of the same class (subclasses
    // override and call the base).
    virtual void copyPropertiesFrom(const Widget& other);

    // Sends a touch stage to the handler.
    void notify(TouchEventType type);

    // The closest ancestor list view that can scroll, or null.
    ListView* scrollingAncestor() const;

private:
    friend class ListView;
    void registerTouchListener();
    void unregisterTouchListener();

    bool touchEnabled_ = false;
    bool clipping_ = false;
    bool highlighted_ = false;
    bool handedToList_ = false;
    TouchHandler handler_;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    bool fracWidth_ = false, fracHeight_ = false, fracX_ = false, fracY_ = false;
    float fracWidthValue_ = 0.0f, fracHeightValue_ = 0.0f, fracXValue_ = 0.0f, fracYValue_ = 0.0f;
    TouchListener* listener_ = nullptr;
};

} // namespace engine
