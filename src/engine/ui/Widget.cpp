/*
 * Gives a scene node touch handling, clipping and sizes relative to its parent. A listener
 * forwards touches to the onTouch methods; one accepted by onTouchBegan drives the highlight and
 * the handler until it ends, is cancelled or is handed to a scrolling list above. handedToList_
 * marks that handover: the handler gets one Cancelled, and the rest of the touch goes to the list.
 * Fractions are merely stored until applyFractions runs with a parent whose size is settled.
 */
#include "engine/ui/Widget.h"

#include "engine/base/Factory.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/math/Rect.h"
#include "engine/ui/ListView.h"

#include <cmath>

namespace engine {

namespace {

// How far a touch on a list item travels before the list takes it over to scroll.
constexpr float kScrollTakeOverDistance = 12.0f;

} // namespace

Widget* Widget::create() {
    return createInitialised<Widget>();
}

bool Widget::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Widget::~Widget() {
    // The listener's callbacks hold a bare this, so it must leave the input system before the
    // widget is gone. The release then balances the retain in registerTouchListener.
    unregisterTouchListener();
    if (listener_)
        listener_->release();
}

void Widget::registerTouchListener() {
    if (!listener_) {
        listener_ = TouchListener::create();
        if (!listener_)
            return;
        // The widget's own reference keeps the listener alive while it is unregistered, so that it
        // can be registered again later.
        listener_->retain();
        listener_->setSwallowTouches(true);
        listener_->onBegan = [this](Touch* t) { return onTouchBegan(t->location()); };
        listener_->onMoved = [this](Touch* t) { onTouchMoved(t->location()); };
        listener_->onEnded = [this](Touch* t) { onTouchEnded(t->location()); };
        listener_->onCancelled = [this](Touch* t) { onTouchCancelled(t->location()); };
        listener_->onScrolled = [this](const Vec2& location, float notches) { return onScrolled(location, notches); };
    }
    listener_->setEnabled(true);
    Director::instance()->input().addTouchListener(listener_, this);
}

void Widget::unregisterTouchListener() {
    if (listener_)
        Director::instance()->input().removeListener(listener_);
}

void Widget::onEnter() {
    Node::onEnter();
    // Needed even if setTouchEnabled has already registered: a later entry into the scene brings
    // no change of touchEnabled_, so that setter would do nothing.
    if (touchEnabled_)
        registerTouchListener();
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_)
        return;
    touchEnabled_ = enabled;
    if (enabled)
        registerTouchListener();
    else
        unregisterTouchListener();
}

// Keeps a touch from reaching the part of a widget that a clipping ancestor hides, such as a list
// item scrolled out of view. Ancestors that are not widgets are passed over.
bool Widget::insideClippingAncestors(const Vec2& worldPoint) const {
    for (const Node* p = parent(); p; p = p->parent()) {
        const Widget* w = dynamic_cast<const Widget*>(p);
        if (w && w->isClippingEnabled() && !w->hitTest(worldPoint))
            return false;
    }
    return true;
}

bool Widget::acceptsTouchAt(const Vec2& worldPoint) const {
    return isVisibleAndEnabledInTree() && hitTest(worldPoint) && insideClippingAncestors(worldPoint);
}

void Widget::notify(TouchEventType type) {
    if (handler_) {
        // The handler may drop the last reference to this widget (a dialog closing itself).
        retain();
        // Called through a copy, so that a handler which replaces handler_ does not destroy the
        // function while it runs.
        TouchHandler handler = handler_;
        handler(this, type);
        // This may destroy the widget, so no member may be used after it; the touch methods below
        // call notify last.
        release();
    }
}

// The nearest list decides: if its items fit, the result is null and no list further out is tried.
// The search starts at the parent, so a list does not find itself.
ListView* Widget::scrollingAncestor() const {
    for (Node* p = parent(); p; p = p->parent()) {
        if (ListView* list = dynamic_cast<ListView*>(p))
            return list->canScroll() ? list : nullptr;
    }
    return nullptr;
}

bool Widget::onScrolled(const Vec2& worldPoint, float notches) {
    if (!touchEnabled_ || !acceptsTouchAt(worldPoint))
        return false;
    if (ListView* list = scrollingAncestor())
        list->scrollByNotches(notches);
    // True even without a list to scroll: the wheel counts as handled over any touch-enabled
    // widget that accepts the point.
    return true;
}

bool Widget::onTouchBegan(const Vec2& worldPoint) {
    if (!touchEnabled_ || !acceptsTouchAt(worldPoint))
        return false;
    touchBegan_ = touchMoved_ = worldPoint;
    setDrawn(highlighted_, true);
    // Cleared before the handler runs, so that a new touch starts as a press on this widget.
    handedToList_ = false;
    notify(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(const Vec2& worldPoint) {
    touchMoved_ = worldPoint;
    if (handedToList_) {
        // The list is looked up anew rather than remembered, since the tree may have changed
        // during the touch; without one the move is dropped.
        if (ListView* list = scrollingAncestor())
            list->scrollTouchMoved(worldPoint);
        return;
    }
    if (ListView* list = scrollingAncestor()) {
        // Only vertical travel from the starting point counts. From y 100, a move to 112 is still
        // a press and 113 hands the touch over.
        if (std::fabs(worldPoint.y - touchBegan_.y) > kScrollTakeOverDistance) {
            // The player is scrolling the list, not pressing this item.
            handedToList_ = true;
            setDrawn(highlighted_, false);
            // The drag starts at the original touch point, so the list catches up with the
            // distance already travelled.
            list->scrollTouchBegan(touchBegan_);
            list->scrollTouchMoved(worldPoint);
            notify(TouchEventType::Cancelled);
            return;
        }
    }
    // The highlight goes off when the touch leaves the widget and returns when it comes back;
    // Moved is sent in both cases.
    setDrawn(highlighted_, hitTest(worldPoint) && insideClippingAncestors(worldPoint));
    notify(TouchEventType::Moved);
}

void Widget::onTouchEnded(const Vec2& worldPoint) {
    touchEnded_ = worldPoint;
    setDrawn(highlighted_, false);
    if (handedToList_) {
        handedToList_ = false;
        if (ListView* list = scrollingAncestor())
            list->scrollTouchEnded(worldPoint);
        // No notification here, because the handler already got Cancelled at the handover.
        return;
    }
    const bool inside = hitTest(worldPoint) && insideClippingAncestors(worldPoint);
    notify(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Widget::onTouchCancelled(const Vec2& worldPoint) {
    touchEnded_ = worldPoint;
    setDrawn(highlighted_, false);
    // A handed-over touch must still end the list's drag, or the list would go on treating it as
    // active.
    if (handedToList_) {
        handedToList_ = false;
        if (ListView* list = scrollingAncestor())
            list->scrollTouchEnded(worldPoint);
        return;
    }
    notify(TouchEventType::Cancelled);
}

bool Widget::clipRectInWorld(Rect& worldRect) const {
    if (!clipping_)
        return false;
    worldRect = nodeToWorldTransform().applyToRect(Rect(0, 0, contentSize().width, contentSize().height));
    return true;
}

// Changes no size by itself. A value is stored even when its flag is false, and is then ignored.
void Widget::setSizeFraction(bool useWidth, float width, bool useHeight, float height) {
    fracWidth_ = useWidth;
    fracWidthValue_ = width;
    fracHeight_ = useHeight;
    fracHeightValue_ = height;
}

void Widget::setPositionFraction(bool useX, float x, bool useY, float y) {
    fracX_ = useX;
    fracXValue_ = x;
    fracY_ = useY;
    fracYValue_ = y;
}

void Widget::applyFractions() {
    const Node* p = parent();
    if (!p)
        return;
    const Size& ps = p->contentSize();
    // Only flagged axes change: a width fraction of 0.25 under a parent 800 wide gives 200, and
    // the height stays as it was.
    if (fracWidth_ || fracHeight_) {
        Size s = contentSize();
        if (fracWidth_)
            s.width = fracWidthValue_ * ps.width;
        if (fracHeight_)
            s.height = fracHeightValue_ * ps.height;
        setContentSize(s);
    }
    if (fracX_)
        setPositionX(fracXValue_ * ps.width);
    if (fracY_)
        setPositionY(fracYValue_ * ps.height);
}

Widget* Widget::createCloneInstance() const {
    return Widget::create();
}

void Widget::copyPropertiesFrom(const Widget& o) {
    setName(o.name());
    setTag(o.tag());
    setPosition(o.position());
    setAnchorPoint(o.anchorPoint());
    setContentSize(o.contentSize());
    setScale(o.scaleX(), o.scaleY());
    setRotation(o.rotation());
    setRotationX(o.rotationX());
    setRotationY(o.rotationY());
    setOpacity(o.opacity());
    setColor(o.color());
    setVisible(o.isVisible());
    setEnabled(o.isEnabled());
    setLocalZOrder(o.localZOrder());
    setClippingEnabled(o.clipping_);
    // The listener is not copied, as its callbacks are bound to the other widget; the copy uses
    // one of its own.
    setTouchEnabled(o.touchEnabled_);
    handler_ = o.handler_;
    fracWidth_ = o.fracWidth_;
    fracHeight_ = o.fracHeight_;
    fracX_ = o.fracX_;
    fracY_ = o.fracY_;
    fracWidthValue_ = o.fracWidthValue_;
    fracHeightValue_ = o.fracHeightValue_;
    fracXValue_ = o.fracXValue_;
    fracYValue_ = o.fracYValue_;
}

// createCloneInstance decides the class and copyPropertiesFrom fills it in, so a subclass with
// state of its own needs to override both.
Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (!copy)
        return nullptr;
    copy->copyPropertiesFrom(*this);
    for (Node* child : childrenInDrawOrder()) {
        const Widget* w = dynamic_cast<const Widget*>(child);
        // Children that are not widgets are not cloned; a list's scroll bar, for one, is made by
        // the copy's own init.
        if (!w)
            continue;
        // A child that cannot be cloned is left out, and the rest of the copy goes on.
        if (Widget* childCopy = w->clone())
            copy->addChild(childCopy, childCopy->localZOrder());
    }
    return copy;
}

} // namespace engine
