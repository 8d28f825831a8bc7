/*
 * Answers layout queries from two sources. The edge, centre and corner points come from one shared
 * rectangle, fetched from the director when its size is zero and kept until reset, so a changed
 * visible area goes unnoticed before then. The single-coordinate getters bypass that cache. Y
 * grows upwards: top takes the maximum y.
 */
#include "screens/VisibleRect.h"

#include "engine/director/Director.h"

using engine::Director;
using engine::Rect;
using engine::Vec2;

Rect VisibleRect::s_visibleRect;

void VisibleRect::lazyInit() {
    // A zero size marks the cache as unfilled; if the director returns an empty rectangle, the
    // next call asks again.
    if (s_visibleRect.size.width == 0.0f && s_visibleRect.size.height == 0.0f)
        s_visibleRect = Director::instance()->visibleRect();
}

Rect VisibleRect::getVisibleRect() {
    lazyInit();
    return s_visibleRect;
}

Vec2 VisibleRect::left() {
    lazyInit();
    return Vec2(s_visibleRect.minX(), s_visibleRect.midY());
}

Vec2 VisibleRect::right() {
    lazyInit();
    return Vec2(s_visibleRect.maxX(), s_visibleRect.midY());
}

Vec2 VisibleRect::top() {
    lazyInit();
    return Vec2(s_visibleRect.midX(), s_visibleRect.maxY());
}

Vec2 VisibleRect::bottom() {
    lazyInit();
    return Vec2(s_visibleRect.midX(), s_visibleRect.minY());
}

Vec2 VisibleRect::center() {
    lazyInit();
    return Vec2(s_visibleRect.midX(), s_visibleRect.midY());
}

Vec2 VisibleRect::leftTop() {
    lazyInit();
    return Vec2(s_visibleRect.minX(), s_visibleRect.maxY());
}

Vec2 VisibleRect::rightTop() {
    lazyInit();
    return Vec2(s_visibleRect.maxX(), s_visibleRect.maxY());
}

Vec2 VisibleRect::leftBottom() {
    lazyInit();
    return Vec2(s_visibleRect.minX(), s_visibleRect.minY());
}

Vec2 VisibleRect::rightBottom() {
    lazyInit();
    return Vec2(s_visibleRect.maxX(), s_visibleRect.minY());
}

void VisibleRect::reset() {
    // Clearing the size is enough, as the next fetch overwrites the origin too.
    s_visibleRect.size.width = 0.0f;
    s_visibleRect.size.height = 0.0f;
}

float VisibleRect::getMinX() {
    return Director::instance()->safeAreaRect().minX();
}

float VisibleRect::getMidX() {
    return Director::instance()->safeAreaRect().midX();
}

float VisibleRect::getMaxX() {
    return Director::instance()->safeAreaRect().maxX();
}

float VisibleRect::getMidY() {
    return Director::instance()->safeAreaRect().midY();
}

float VisibleRect::getMaxY() {
    return Director::instance()->safeAreaRect().maxY();
}

// Not the safe area's minimum, so getMidY need not lie halfway to getMaxY: a safe area from 40 to
// 1000 has its middle at 520, not 500.
float VisibleRect::getMinY() {
    return 0.0f;
}
