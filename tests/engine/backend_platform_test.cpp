/*
 * Checks which view the platform layer picks, how large a desktop window it asks for, and how the
 * design size follows the pixel size of a surface. The offscreen video driver has to be in the
 * environment before a headless view or runner is made. Tests that touch the director reset it at
 * the end, because it is one instance shared by the whole process.
 */
#include "engine/backends/PlatformView.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/backends/headless/HeadlessView.h"
#include "engine/backends/sdl/SdlDisplay.h"
#include "engine/director/Director.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

TEST(BackendPlatform, OffscreenDriverMeansAHeadlessView) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_TRUE(PlatformView::headless());
    View* view = PlatformView::create("Quillmere", 90, 160);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->name(), "Quillmere");
    ASSERT_NE(dynamic_cast<HeadlessView*>(view), nullptr);
    EXPECT_EQ(view->frameSize(), Size(90, 160));
    Director::instance()->setView(view);
    // FixedHeight maps the 160 pixel height to 1280 units, so a pixel is 8 units and the 90 pixel
    // width gives 90 * 8 = 720.
    Director::instance()->setDesignResolution(Size(720, 1280), ResolutionPolicy::FixedHeight);
    EXPECT_FLOAT_EQ(Director::instance()->designSize().height, 1280.0f);
    EXPECT_FLOAT_EQ(Director::instance()->designSize().width, 720.0f);
    Director::instance()->reset();
}

// With a share, the height comes first: 0.85 * 1080 = 918, and 918 * 720 / 1280 gives a width of
// 516. If the other side would then be too long, it is held to 92 % of the screen: 0.92 * 1080 is
// about 994 wide, hence 559 high.
TEST(BackendPlatform, AWindowTakesItsShareOfTheScreenInItsShapeAndAlwaysFits) {
    struct Case {
        int width, height;
        double share;
        int screenWidth, screenHeight;
        int expectWidth, expectHeight;
    } cases[] = {
        {720, 1280, 0.85, 1920, 1080, 516, 918},   // portrait on a landscape monitor: 85 % high
        {1280, 720, 0.85, 1920, 1080, 1632, 918},  // landscape, 85 % high
        {1280, 720, 0.85, 1080, 1920, 994, 559},   // landscape on a portrait monitor: 92 % wide
        {720, 1280, 0.0, 1920, 1080, 559, 994},    // a given size shrunk to 92 % of the height
        {500, 400, 0.0, 1920, 1080, 500, 400},     // a given size that fits stays
        {720, 1280, 0.85, 0, 0, 720, 1280},        // no screen known: the size as given
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " on " << c.screenWidth << " x "
                                        << c.screenHeight);
        DisplayConfig config;
        config.width = c.width;
        config.height = c.height;
        config.screenHeightShare = c.share;
        int w = 0, h = 0;
        SdlDisplay::windowSizeOnScreen(config, c.screenWidth, c.screenHeight, w, h);
        EXPECT_EQ(w, c.expectWidth);
        EXPECT_EQ(h, c.expectHeight);
    }
}

TEST(BackendPlatform, AResizedHeadlessSurfaceRefitsTheDesign) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    HeadlessRunner runner;
    ASSERT_TRUE(runner.open(90, 160, 1280));
    Director* d = Director::instance();
    // The design height of 1280 stays, so the square surface still has 8 units per pixel and its
    // width becomes 160 * 8 = 1280.
    runner.resize(160, 160);
    EXPECT_EQ(d->frameSize(), Size(160, 160));
    EXPECT_EQ(d->designSize(), Size(1280, 1280));
    runner.step(0.0);
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(runner.readFrame(rgba, w, h));
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 160);
    runner.close();
    d->reset();
}
