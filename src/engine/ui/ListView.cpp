/*
 * Stacks the widget children from the top edge down and shifts them all by a single number,
 * offset_, kept between 0 and maxScrollOffset. Adding or removing items through the list's
 * methods, or setting its margin, size or offset, ends in layoutContent, which clamps the offset,
 * places the items and refreshes the bar. The bar is a child as well, but items() filters for
 * widgets and so passes it over. A drag comes from the list's own touch or from an item that hands
 * its touch over, and both run through the same scrollTouch steps.
 */
#include "engine/ui/ListView.h"

#include "engine/base/Factory.h"
#include "engine/nodes/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kBarWidth = 6.0f;
// Far above ordinary z orders, so that the bar is drawn over the items.
constexpr int kBarZOrder = 1 << 20;

} // namespace

ListView* ListView::create() {
    return createInitialised<ListView>();
}

bool ListView::init() {
    if (!Widget::init())
        return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    bar_ = DrawNode::create();
    if (!bar_)
        return false;
    bar_->setVisible(false);
    addChild(bar_, kBarZOrder);
    return true;
}

Widget* ListView::createCloneInstance() const {
    return ListView::create();
}

void ListView::copyPropertiesFrom(const Widget& other) {
    Widget::copyPropertiesFrom(other);
    if (const ListView* list = dynamic_cast<const ListView*>(&other)) {
        // Assigned directly and after the base call: a fresh copy has no items yet, so any layout
        // at this point, such as the one in setContentSize, would clamp the offset to 0.
        margin_ = list->margin_;
        scrollBar_ = list->scrollBar_;
        offset_ = list->offset_;
    }
}

bool ListView::pushBackItem(Widget* item) {
    if (!item || item->parent())
        return false;
    if (!addChild(item))
        return false;
    layoutContent();
    return true;
}

int ListView::pushBackItems(const std::vector<Widget*>& newItems) {
    int added = 0;
    // The tests stop at the first failure, so addChild sees only widgets without a parent. A
    // widget listed twice is added once, as it has a parent the second time.
    for (Widget* item : newItems)
        added += item && !item->parent() && addChild(item);
    layoutContent();
    return added;
}

void ListView::removeAllItems() {
    // items() returns a separate vector, so removing children does not disturb the loop, and the
    // bar stays in place.
    for (Widget* item : items())
        removeChild(item, true);
    offset_ = 0.0f;
    layoutContent();
}

std::vector<Widget*> ListView::items() const {
    std::vector<Widget*> result;
    for (Node* child : childrenInDrawOrder()) {
        if (Widget* w = dynamic_cast<Widget*>(child))
            result.push_back(w);
    }
    return result;
}

Widget* ListView::itemAt(int index) const {
    const std::vector<Widget*> all = items();
    return index >= 0 && index < static_cast<int>(all.size()) ? all[static_cast<size_t>(index)] : nullptr;
}

Widget* ListView::itemByName(const std::string& name) const {
    for (Widget* w : items()) {
        if (w->name() == name)
            return w;
    }
    return nullptr;
}

int ListView::indexOf(const Widget* item) const {
    const std::vector<Widget*> all = items();
    auto it = std::find(all.begin(), all.end(), item);
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

void ListView::setItemMargin(float margin) {
    margin_ = margin;
    layoutContent();
}

void ListView::setScrollBarEnabled(bool enabled) {
    scrollBar_ = enabled;
    updateScrollBar();
}

// Scale counts by its absolute value, so a mirrored item takes its full height, and hidden items
// count too. Three items of 40 with a margin of 10 give 120 + 20 = 140.
float ListView::itemsHeight() const {
    float total = 0.0f;
    const std::vector<Widget*> all = items();
    for (const Widget* w : all)
        total += w->contentSize().height * std::fabs(w->scaleY());
    if (all.size() > 1)
        total += margin_ * static_cast<float>(all.size() - 1);
    return total;
}

float ListView::maxScrollOffset() const {
    return std::max(0.0f, itemsHeight() - contentSize().height);
}

void ListView::setScrollOffset(float offset) {
    offset_ = std::min(std::max(0.0f, offset), maxScrollOffset());
    layoutContent();
}

void ListView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    layoutContent();
}

void ListView::layoutContent() {
    // Clamped again because the items or the list may have changed size since the offset was set.
    offset_ = std::min(std::max(0.0f, offset_), maxScrollOffset());
    // Items hang from the top edge; scrolling moves them all up by the offset.
    float top = contentSize().height + offset_;
    for (Widget* w : items()) {
        const float h = w->contentSize().height * std::fabs(w->scaleY());
        const float wd = w->contentSize().width * std::fabs(w->scaleX());
        const Vec2 a = w->anchorPoint();
        // A position places the anchor point, so the anchor's share of the size is added to the
        // box's lower-left corner. With list height 100, offset 15, item height 40 and anchor 0.5,
        // top is 115 and y is 115 - 40 + 20 = 95; a margin of 10 puts the next top at 65.
        w->setPosition((contentSize().width - wd) * 0.5f + a.x * wd, top - h + a.y * h);
        top -= h + margin_;
    }
    updateScrollBar();
}

void ListView::updateScrollBar() {
    if (!bar_)
        return;
    const float total = itemsHeight();
    const float view = contentSize().height;
    // Leaving when everything fits also keeps maxOffset above 0 for the division below.
    if (!scrollBar_ || total <= view || view <= 0.0f) {
        bar_->setVisible(false);
        return;
    }
    // The bar takes the same share of the view as the view takes of the items, but at least 20. A
    // view of 100 over items of 400 gives a bar of 25 and a travel of 75; at offset 150 of 300 its
    // top is at 62.5.
    const float barHeight = std::max(20.0f, view * view / total);
    const float travel = view - barHeight;
    const float maxOffset = total - view;
    const float top = view - travel * (offset_ / maxOffset);
    const float x = contentSize().width - kBarWidth - 2.0f;
    const Rect place(x, top - barHeight, kBarWidth, barHeight);
    if (bar_->isVisible() && place == barRect_)
        return;
    barRect_ = place;
    bar_->clear();
    bar_->addFilledPolygon({{x, top - barHeight}, {x + kBarWidth, top - barHeight}, {x + kBarWidth, top}, {x, top}},
                           RgbaF(0.5f, 0.5f, 0.5f, 0.7f));
    bar_->setVisible(true);
}

bool ListView::onTouchBegan(const Vec2& worldPoint) {
    if (!Widget::onTouchBegan(worldPoint))
        return false;
    scrollTouchBegan(worldPoint);
    return true;
}

void ListView::onTouchMoved(const Vec2& worldPoint) {
    scrollTouchMoved(worldPoint);
    Widget::onTouchMoved(worldPoint);
}

void ListView::onTouchEnded(const Vec2& worldPoint) {
    // Done before the base call, so that a handler run from there sees the final offset and a
    // finished drag.
    scrollTouchEnded(worldPoint);
    Widget::onTouchEnded(worldPoint);
}

void ListView::onTouchCancelled(const Vec2& worldPoint) {
    scrollTouchEnded(worldPoint);
    Widget::onTouchCancelled(worldPoint);
}

void ListView::scrollByNotches(float notches) {
    // A NaN would come out of the clamp as 0 and throw the list back to its start. A valid notch
    // subtracts: from offset 200, one notch leads to 104.
    if (std::isfinite(notches))
        setScrollOffset(offset_ - notches * kWheelStep);
}

bool ListView::onScrolled(const Vec2& worldPoint, float notches) {
    if (!isTouchEnabled() || !acceptsTouchAt(worldPoint))
        return false;
    scrollByNotches(notches);
    return true;
}

void ListView::scrollTouchBegan(const Vec2& worldPoint) {
    dragging_ = true;
    // Kept in the list's own space, so that drag distances match the offset's units even when the
    // list is scaled.
    dragStart_ = convertToNodeSpace(worldPoint);
    dragStartOffset_ = offset_;
}

void ListView::scrollTouchMoved(const Vec2& worldPoint) {
    if (!dragging_)
        return;
    const Vec2 local = convertToNodeSpace(worldPoint);
    if (std::isnan(local.y))
        return;
    // Dragging up (y grows) scrolls the items up, towards the end of the list.
    setScrollOffset(dragStartOffset_ + (local.y - dragStart_.y));
}

void ListView::scrollTouchEnded(const Vec2& worldPoint) {
    // Applies the release point too, since it may differ from the last move.
    if (dragging_)
        scrollTouchMoved(worldPoint);
    dragging_ = false;
}

} // namespace engine
