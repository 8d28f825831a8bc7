#include "table/table_scene.h"

#include "model/SMove.h"
#include "support/DrawnFrames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tabletest::TableScene;

// The table draws a frame only while something on it moves.
class TableRest : public TableScene {
protected:
    // Whether each of the frames of 0.05 s over seconds drew a frame.
    std::vector<bool> drawnFrames(double seconds) {
        return testsupport::drawnFrames(static_cast<int>(seconds / 0.05 + 0.5), [this] { advance(0.05); });
    }

    // Lets a table just set up come to rest: the pictures of cards that came to rest on
    // another fraction of a pixel are made there a few a frame, each frame until the last.
    void settle() { drawnFrames(2.0); }

    // The frames drawn while anything moves, and then, once the cards are made exact where
    // they stopped, over ten seconds at rest (none).
    void expectDrawnWhileMovingThenRest(int movingFrames) {
        const std::vector<bool> moving = drawnFrames(movingFrames * 0.05);
        EXPECT_EQ(testsupport::countDrawn(moving), movingFrames) << "every frame of the animation is drawn";
        settle();
        EXPECT_EQ(testsupport::countDrawn(drawnFrames(10.0)), 0) << "the table at rest draws nothing";
    }
};

TEST_F(TableRest, ADealtTableAtRestDrawsNothing) {
    setUpTable(TableBuilder().pile(4, {"9S", "10H"}, 1).pile(5, {"JS"}).rest(4));
    settle();
    EXPECT_EQ(testsupport::countDrawn(drawnFrames(10.0)), 0);
}

TEST_F(TableRest, AMoveDrawsEveryFrameUntilItsCardsLieStill) {
    setUpTable(TableBuilder().pile(4, {"9S", "10H", "5D"}, 2).pile(5, {"JS"}).rest(4));
    settle();
    // The run 10H 9S slides onto the Jack in 0.2 s and the 5 of diamonds turns over in 0.4 s
    // after it: 0.6 s of motion.
    mover_.move(new SMove(4, 1, 5));
    expectDrawnWhileMovingThenRest(12);
}

TEST_F(TableRest, TheFallingCardsDrawEveryFrameFromTheFirstFallToTheLastLanding) {
    TableBuilder b;
    for (int f = 0; f < 4; ++f) {
        std::vector<std::string> run;
        for (const char* rank : {"K", "Q", "J", "10", "9", "8", "7", "6", "5", "4", "3", "2", "A"})
            run.push_back(std::string(rank) + "CDHS"[f]);
        b.pile(f, run);
    }
    setUpTable(b);
    settle();
    // Each card waits 0.5 s + 5d per rank + 2d per suit (d = 0.2 s), then falls for 10d: the
    // last one lands after 0.5 + 12 + 1.2 + 2 seconds.
    mover_.showGameWonEffect(0.5f);
    EXPECT_EQ(testsupport::countDrawn(drawnFrames(0.5)), 0) << "nothing moves before the first card falls";
    expectDrawnWhileMovingThenRest(static_cast<int>((12.0 + 1.2 + 2.0) / 0.05 + 0.5));
}

} // namespace
