/*
 * Checks the edge, corner and middle getters of VisibleRect against what the director reports at
 * several frame sizes. The corner points come from a rectangle held since the last reset, while
 * the getMin, getMid and getMax values follow the safe area as it is at the call. So corner points
 * for a new frame size need a reset first, but new insets show at once.
 */
#include "engine/director/EdgeInsets.h"
#include "screens/VisibleRect.h"
#include "screens_fixture.h"

using engine::Vec2;
using screenstest::ScreensTest;

namespace {

class VisibleRectTest : public ScreensTest {};

void expectPoint(const Vec2& actual, float x, float y, const char* what) {
    EXPECT_FLOAT_EQ(actual.x, x) << what;
    EXPECT_FLOAT_EQ(actual.y, y) << what;
}

} // namespace

TEST_F(VisibleRectTest, EdgesAndCornersOfTheVisibleArea) {
    struct Case {
        float frameWidth, frameHeight;
    };
    // A 720 x 1280 screen, a long phone (1080 x 2340 gives 591 x 1280) and a wide tablet.
    for (const Case& c : {Case{720, 1280}, Case{1080, 2340}, Case{1600, 1200}}) {
        director()->setFrameSize(engine::Size(c.frameWidth, c.frameHeight));
        // Without this the points would still belong to the previous case's frame.
        VisibleRect::reset();
        const engine::Rect v = director()->visibleRect();
        const float w = v.size.width, h = v.size.height, x = v.origin.x, y = v.origin.y;
        EXPECT_EQ(VisibleRect::getVisibleRect(), v);
        expectPoint(VisibleRect::left(), x, y + h / 2, "left");
        expectPoint(VisibleRect::right(), x + w, y + h / 2, "right");
        expectPoint(VisibleRect::top(), x + w / 2, y + h, "top");
        expectPoint(VisibleRect::bottom(), x + w / 2, y, "bottom");
        expectPoint(VisibleRect::center(), x + w / 2, y + h / 2, "center");
        expectPoint(VisibleRect::leftTop(), x, y + h, "leftTop");
        expectPoint(VisibleRect::rightTop(), x + w, y + h, "rightTop");
        expectPoint(VisibleRect::leftBottom(), x, y, "leftBottom");
        expectPoint(VisibleRect::rightBottom(), x + w, y, "rightBottom");
    }
}

TEST_F(VisibleRectTest, TheVisibleAreaIsKeptUntilReset) {
    const float before = VisibleRect::center().x;
    director()->setFrameSize(engine::Size(1080, 2340));
    // The frame has changed, yet the old centre must come back because nothing has called reset.
    EXPECT_FLOAT_EQ(VisibleRect::center().x, before);
    VisibleRect::reset();
    EXPECT_FLOAT_EQ(VisibleRect::center().x, director()->visibleSize().width / 2);
}

TEST_F(VisibleRectTest, SafeAreaIsReadFreshAndTheBottomIsAlwaysTheScreensEdge) {
    director()->setFrameSize(engine::Size(1080, 2340));
    const engine::Size v = director()->visibleSize();
    EXPECT_FLOAT_EQ(VisibleRect::getMinX(), 0);
    EXPECT_FLOAT_EQ(VisibleRect::getMaxX(), v.width);
    EXPECT_FLOAT_EQ(VisibleRect::getMaxY(), v.height);

    engine::EdgeInsets cutOuts;
    cutOuts.left = 12;
    cutOuts.right = 20;
    cutOuts.top = 48;
    cutOuts.bottom = 30;
    director()->setSafeAreaInsets(cutOuts);
    EXPECT_FLOAT_EQ(VisibleRect::getMinX(), 12);
    EXPECT_FLOAT_EQ(VisibleRect::getMaxX(), v.width - 20);
    // The two side insets take 12 + 20 = 32 from the width: at a width of 591 the middle is 12 +
    // 279.5 = 291.5.
    EXPECT_FLOAT_EQ(VisibleRect::getMidX(), 12 + (v.width - 32) / 2);
    EXPECT_FLOAT_EQ(VisibleRect::getMaxY(), v.height - 48);
    // Unlike getMinY, the middle does count the bottom inset, 48 + 30 = 78 in all: at a height of
    // 1280 it is 30 + 601 = 631, not the 616 halfway between getMinY and getMaxY.
    EXPECT_FLOAT_EQ(VisibleRect::getMidY(), 30 + (v.height - 78) / 2);
    EXPECT_FLOAT_EQ(VisibleRect::getMinY(), 0) << "a bottom cut-out does not lift the bottom edge";
    // The visible rectangle itself ignores the cut-outs.
    EXPECT_FLOAT_EQ(VisibleRect::leftBottom().y, 0);
    EXPECT_FLOAT_EQ(VisibleRect::top().y, v.height);
}
