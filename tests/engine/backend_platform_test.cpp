#include "engine/backends/PlatformView.h"
#include "engine/backends/headless/HeadlessView.h"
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
    Director::instance()->setDesignResolution(Size(720, 1280), ResolutionPolicy::FixedHeight);
    EXPECT_FLOAT_EQ(Director::instance()->designSize().height, 1280.0f);
    EXPECT_FLOAT_EQ(Director::instance()->designSize().width, 720.0f);
    Director::instance()->reset();
}
