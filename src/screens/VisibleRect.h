#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

// Points and edges of the visible area (cached on first use) and of the safe area (the visible
// area less screen cut-outs, read fresh on every call), for placing views and menus.
class VisibleRect {
public:
    // The visible rectangle, fetched from the director on first use.
    static engine::Rect getVisibleRect();

    // Middles of the edges and the centre of the visible rectangle.
    static engine::Vec2 left();
    static engine::Vec2 right();
    static engine::Vec2 top();
    static engine::Vec2 bottom();
    static engine::Vec2 center();

    // Corners of the visible rectangle.
    static engine::Vec2 leftTop();
    static engine::Vec2 rightTop();
    static engine::Vec2 leftBottom();
    static engine::Vec2 rightBottom();

    // Forgets the cached rectangle, so the next call fetches it again.
    static void reset();

    // The safe area's minimum, middle and maximum x, and its middle and maximum y.
    static float getMinX();
    static float getMidX();
    static float getMaxX();
    static float getMidY();
    static float getMaxY();

    // The bottom edge of the screen, 0, whatever the safe area is: the bottom menu slides down
    // to the very edge.
    static float getMinY();

private:
    VisibleRect() = delete;
    static void lazyInit();

    static engine::Rect s_visibleRect;
};
