#include "e2e_fixture.h"

#include "engine/director/Director.h"
#include "support/DrawnFrames.h"

#include <cstdint>
#include <vector>

using e2e::GameTest;

namespace {

// The game at rest draws no frame; while something moves it draws every one.
class GameRest : public GameTest {
protected:
    // Launches the game and lets the deal and the menu settle.
    void launchAndSettle() {
        launch();
        drawnFrames(3.0);
    }

    // Whether each frame step over seconds drew a frame. Before each step the game clock is
    // made to show clockMs (which the running-clock test moves on with the virtual time), so
    // that the wall clock, which runs far slower than the virtual one, changes nothing.
    std::vector<bool> drawnFrames(double seconds, double clockMsPerFrame = 0.0) {
        GameTimer& clock = scene().session().timer();
        return testsupport::drawnFrames(static_cast<int>(seconds / kFrame + 0.5), [&] {
            clockMs += clockMsPerFrame;
            clock.setTime(static_cast<int64_t>(clockMs));
            step(kFrame);
        });
    }

    // What a test starts (a move, a slide, a dialog) draws frames in one unbroken run from its
    // first or second frame (the frame of a touch shows where things start) to its end, and
    // nothing in the ten seconds after.
    void expectOneRunThenRest(double longest) {
        const std::vector<bool> drawn = drawnFrames(longest);
        size_t first = 0;
        while (first < drawn.size() && !drawn[first])
            ++first;
        ASSERT_LE(first, 1u) << "the animation draws from its start";
        size_t end = first;
        while (end < drawn.size() && drawn[end])
            ++end;
        EXPECT_GT(end, first + 3) << "it drew only " << end - first << " frames";
        EXPECT_EQ(testsupport::countDrawn(drawn), static_cast<int>(end - first)) << "one unbroken run of frames";
        EXPECT_FALSE(engine::Director::instance()->actions().hasAdvancingActions())
            << "still moving after " << longest << " s";
        EXPECT_EQ(testsupport::countDrawn(drawnFrames(10.0)), 0) << "the game at rest draws nothing";
    }

    double clockMs = 0.0;
};

} // namespace

TEST_F(GameRest, TenSecondsAtRestWithTheClockStoppedDrawNoFrame) {
    launchAndSettle();
    const golden::Picture before = frame();
    EXPECT_EQ(testsupport::countDrawn(drawnFrames(10.0)), 0);
    EXPECT_TRUE(frame().rgba == before.rgba) << "the screen keeps the last frame drawn";
}

TEST_F(GameRest, WithTheClockRunningTheTimeDrawsAboutOneFrameASecond) {
    launchAndSettle();
    // The clock runs and follows the virtual seconds, as it follows the wall clock in play.
    scene().session().timer().continueAndUnpause();
    const int drawn = testsupport::countDrawn(drawnFrames(10.0, 1000.0 * kFrame));
    EXPECT_GE(drawn, 9);
    EXPECT_LE(drawn, 11);
}

TEST_F(GameRest, AMoveDrawsEveryFrameWhileItRunsAndNothingAfter) {
    launchAndSettle();
    scene().hint();
    expectOneRunThenRest(3.0);
}

TEST_F(GameRest, TheBottomMenuDrawsWhileItSlides) {
    launchAndSettle();
    scene().toggleMenu();
    expectOneRunThenRest(1.0);
    scene().toggleMenu();
    expectOneRunThenRest(1.0);
}

TEST_F(GameRest, ADialogDrawsWhileItPopsIn) {
    launchAndSettle();
    scene().showAutofinishMenu();
    expectOneRunThenRest(1.0);
}

TEST_F(GameRest, TheFallingCardsDrawEveryFrameUntilTheLastHasFallen) {
    launchAndSettle();
    scene().mover().showGameWonEffect(0.0f);
    expectOneRunThenRest(30.0);
}
