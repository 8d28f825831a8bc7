#pragma once

#include "engine/math/Rect.h"
#include "engine/ui/Widget.h"

#include <string>
#include <vector>

namespace engine {

class DrawNode;

// A vertical scrolling list: its items are its widget children, stacked from the top in the
// order they were added with a margin between neighbours and centred across the list's width.
// It clips them to its rectangle; a drag on the list (or on an item, once the touch travels)
// scrolls it, never beyond the first item's top or the last item's bottom. An optional thin
// scroll bar shows the visible part.
class ListView : public Widget {
public:
    // An empty list, clipping and touch enabled; null when it cannot be made.
    static ListView* create();

    bool init() override;

    // Appends an item at the end (a widget that is not yet in a tree); false otherwise.
    bool pushBackItem(Widget* item);

    // Appends several items at the bottom and lays the list out once (pushing them one by one
    // lays it out after each, which grows with the square of their number). Items that already
    // have a parent are left out; returns how many were added.
    int pushBackItems(const std::vector<Widget*>& items);

    // Removes every item.
    void removeAllItems();

    // The items in list order.
    std::vector<Widget*> items() const;

    // The item at a position in the list, or null when out of range.
    Widget* itemAt(int index) const;

    // The first item with a name, or null.
    Widget* itemByName(const std::string& name) const;

    // The position of an item in the list, or -1.
    int indexOf(const Widget* item) const;

    // The space between neighbouring items (default 0).
    float itemMargin() const { return margin_; }
    void setItemMargin(float margin);

    // Whether the scroll bar is shown while the items do not all fit (default true).
    bool isScrollBarEnabled() const { return scrollBar_; }
    void setScrollBarEnabled(bool enabled);

    // How far the items are scrolled up from the start, in design units.
    float scrollOffset() const { return offset_; }

    // Scrolls to an offset, kept within 0 and maxScrollOffset.
    void setScrollOffset(float offset);

    // How far one notch of the mouse wheel scrolls, in design units.
    static constexpr float kWheelStep = 96.0f;

    // Scrolls by wheel notches: positive (turned away from the player) towards the first item.
    void scrollByNotches(float notches);

    // The wheel over the list scrolls it.
    bool onScrolled(const Vec2& worldPoint, float notches) override;

    // The largest scroll offset: the height of the items less the height of the list (0 when
    // they fit).
    float maxScrollOffset() const;

    // Total height of the items and the margins between them.
    float itemsHeight() const;

    // Whether the items are taller than the list, so that it can scroll.
    bool canScroll() const { return maxScrollOffset() > 0.0f; }

    // Places the items for the current size and offset.
    void layoutContent() override;

    void setContentSize(const Size& size) override;

    bool onTouchBegan(const Vec2& worldPoint) override;
    void onTouchMoved(const Vec2& worldPoint) override;
    void onTouchEnded(const Vec2& worldPoint) override;
    void onTouchCancelled(const Vec2& worldPoint) override;

    // The scrolling steps of a drag, also used when an item hands its touch to the list.
    void scrollTouchBegan(const Vec2& worldPoint);
    void scrollTouchMoved(const Vec2& worldPoint);
    void scrollTouchEnded(const Vec2& worldPoint);

protected:
    ListView() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
    Widget* createCloneInstance() const override;
    void copyPropertiesFrom(const Widget& other) override;

private:
    void updateScrollBar();

    float margin_ = 0.0f;
    bool scrollBar_ = true;
    float offset_ = 0.0f;
    float dragStartOffset_ = 0.0f;
    Vec2 dragStart_;
    bool dragging_ = false;
    DrawNode* bar_ = nullptr;
    // Where the bar is drawn now, so that an unchanged bar is not drawn again.
    Rect barRect_;
};

} // namespace engine
