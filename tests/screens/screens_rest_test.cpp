#include "engine/backends/headless/HeadlessRunner.h"
#include "screens/AlertView.h"
#include "screens/BaseView.h"
#include "screens/GameMenuHost.h"
#include "screens/GameSubPopView.h"
#include "screens_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using screenstest::ScreensTest;

namespace {

// A menu host that does nothing: only the menu's motion matters here.
class QuietHost : public GameMenuHost {
public:
    void setDrawThree(bool) override {}
    void newGame() override {}
    void replay() override {}
    void askForDealNumber() override {}
    void openHelp() override {}
    void resetFoundationStreak() override {}
    void requestAdvertisement() override {}
    int menuNewGameCount() const override { return 0; }
    void setMenuNewGameCount(int) override {}
};

// The screens on a headless view: a frame is drawn only while something on them moves.
class ScreensRest : public ScreensTest {
protected:
    static constexpr double kFrame = 1.0 / 30.0;

    void SetUp() override {
        ScreensTest::SetUp();
        if (!runner_.open(720, 1280, 1280))
            GTEST_SKIP() << "no headless renderer";
        runner_.step(0);
    }

    void TearDown() override {
        ScreensTest::TearDown();
        runner_.close();
    }

    // Frames drawn by count steps of one frame each.
    static int framesOver(int count) {
        const uint64_t before = director()->drawnFrameCount();
        steps(count, kFrame);
        return static_cast<int>(director()->drawnFrameCount() - before);
    }

    // Every frame of an animation of seconds is drawn, then the settling frames (the one
    // after pictures scaled frame by frame stop, which copies them from copies scaled once
    // to their size at rest), and then ten seconds at rest draw none.
    static void expectDrawnWhileMovingThenRest(double seconds, int settling = 0) {
        const int moving = static_cast<int>(std::ceil(seconds / kFrame - 1e-6));
        EXPECT_EQ(framesOver(moving), moving) << "every frame of the animation is drawn";
        EXPECT_EQ(framesOver(settling), settling) << "the pictures at rest are drawn from their scaled copies";
        EXPECT_EQ(framesOver(300), 0) << "the screen at rest draws nothing";
    }

    engine::HeadlessRunner runner_;
    QuietHost host_;
};

} // namespace

TEST_F(ScreensRest, TheGameMenuDrawsWhileItSlidesInAndOut) {
    GameSubPopView* menu = GameSubPopView::create(&host_);
    ASSERT_NE(menu, nullptr);
    scene_->addChild(menu);
    menu->show(false, true);
    expectDrawnWhileMovingThenRest(GameSubPopView::kSlideDuration);

    // A touch above the menu sends it away. The frame the touch belongs to shows the menu
    // where it is (so it draws nothing new); the slide moves it from the next one on.
    press(engine::Vec2(360, 1200));
    release(engine::Vec2(360, 1200));
    EXPECT_EQ(framesOver(1), 0);
    expectDrawnWhileMovingThenRest(GameSubPopView::kSlideDuration);
}

TEST_F(ScreensRest, ADialogDrawsWhileItPopsInAndNothingWhileItWaits) {
    AlertView* alert = AlertView::create();
    ASSERT_NE(alert, nullptr);
    alert->setPositiveButton("OK", [](engine::Object*) {});
    alert->show("A message", "", false, scene_);
    expectDrawnWhileMovingThenRest(BaseView::kOpenDuration, 1);
}
