/*
 * Checks what a move leaves behind besides the picture: the saved table, the history, the game
 * clock, the posted events, the score sounds and the time of the win menu. Tests send moves
 * through mover_ and read the outcome from table_, timer_ and the recorders log_, host_ and
 * playedSounds(). The recorders add up over a test, so preparatory moves have to be cleared or
 * counted in.
 */
#include "table/table_scene.h"

#include "model/RecycleWasteMove.h"
#include "model/SMove.h"

#include <gtest/gtest.h>

namespace {

using tabletest::TableScene;

// Foundations clubs, diamonds, hearts, spades up to the 9; the tens to Kings in four
// alternating face-up runs; two cards in the stock.
TableBuilder runsToFinish() {
    TableBuilder b;
    const char* suits = "CDHS";
    for (int f = 0; f < 4; ++f) {
        std::vector<std::string> run;
        for (int r = 9; r >= 1; --r)
            run.push_back((r == 1 ? std::string("A") : std::to_string(r)) + suits[f]);
        b.pile(f, run);
    }
    // Each run has its lowest card on top, so the tens, Jacks, Queens and Kings can go home rank
    // by rank without a move between tableau piles.
    return b.pile(4, {"10H", "JS", "QD", "KC"})
        .pile(5, {"10C", "JD", "QS", "KH"})
        .pile(6, {"10S", "JH", "QC", "KD"})
        .pile(7, {"10D", "JC", "QH", "KS"});
}

class MoverRecord : public TableScene {
protected:
    int pileOf(const char* name) const {
        int where[2] = {-1, -1};
        table_.findCard(card(name), where);
        return where[0];
    }

    // Plays the top card of a pile to its suit's foundation.
    void toFoundation(const char* name) {
        // findCard() fills in the pile and the index within it, the same pair SMove takes as its
        // source. The card is looked up anew because earlier moves shift the indices.
        int where[2] = {-1, -1};
        ASSERT_TRUE(table_.findCard(card(name), where));
        // The suit number doubles as the number of the foundation pile, spades being 3.
        mover_.move(new SMove(where[0], where[1], card(name).getSuit()));
        advance(0.25);
    }

    std::vector<std::string> scoreSounds() const {
        std::vector<std::string> out;
        // Leaves out other sounds, such as the click, and cuts the folder: "sounds/score1.mp3"
        // becomes "score1.mp3".
        for (const std::string& s : tabletest::playedSounds())
            if (s.find("score") != std::string::npos)
                out.push_back(s.substr(s.find("score")));
        return out;
    }
};

TEST_F(MoverRecord, SavedFileEqualsTheModelAfterEveryMoveAndUndo) {
    setUpTable(TableBuilder().pile(4, {"10H", "JC"}).pile(5, {"JS"}).pile(11, {"9S"}).pile(0, {"AC"}));
    advance(0.5);
    // Compares before advancing, so the file must already be up to date when move() or undo()
    // returns. The 0.3 s afterwards puts time between the moves.
    const auto check = [this](const char* what) {
        SCOPED_TRACE(what);
        expectSavedEqualsModel();
        advance(0.3);
    };
    mover_.move(new SMove(4, 0, 5));
    check("tableau move");
    EXPECT_EQ(table_.getTime(), 0) << "the clock starts with the first move";
    mover_.move(new SMove(11, 0, 5));
    check("waste to tableau");
    // The 0.5 s before the first move does not count, and the 0.3 s since the second is not in the
    // table yet: it holds the time of the last move.
    EXPECT_EQ(table_.getTime(), 300);
    mover_.move(new SMove(12, 0, 11));
    check("draw");
    mover_.undo();
    check("undo of the draw");
    mover_.undo();
    check("undo of the waste move");
    EXPECT_EQ(table_.getHistory().size(), 1u);
    EXPECT_EQ(pileOf("9S"), 11);
}

TEST_F(MoverRecord, ScoreSoundsRiseToTenAndStartAgainAfterAnotherMove) {
    setUpTable(runsToFinish());
    // Eleven cards, one more than there are score sounds, so score10 has to repeat.
    for (const char* name : {"10H", "10C", "10S", "10D", "JS", "JD", "JH", "JC", "QD", "QS", "QC"})
        toFoundation(name);
    // The Queen of clubs back onto the King of diamonds, then home again.
    mover_.move(new SMove(0, 0, 6));
    advance(0.25);
    // Taking a card off a foundation ends the streak, so the Queen's second arrival plays score1
    // again.
    EXPECT_EQ(mover_.foundationStreak(), 0);
    toFoundation("QC");
    const std::vector<std::string> expected = {"score1.mp3", "score2.mp3", "score3.mp3", "score4.mp3",
                                               "score5.mp3", "score6.mp3", "score7.mp3", "score8.mp3",
                                               "score9.mp3", "score10.mp3", "score10.mp3", "score1.mp3"};
    EXPECT_EQ(scoreSounds(), expected);
}

TEST_F(MoverRecord, WinningMovePostsGameWonBeforeMoveMadeAndOpensThePanelDLater) {
    setUpTable(runsToFinish());
    for (const char* name : {"10H", "10C", "10S", "10D", "JS", "JD", "JH", "JC", "QD", "QS", "QC", "QH", "KC",
                             "KH", "KD"})
        toFoundation(name);
    // Drops the events of the fifteen moves above. gamesStored is not reset, so the 1 expected
    // below also shows that none of them posted GameWon.
    log_.events.clear();
    // The clock must be running here, or the paused check after the win would prove nothing.
    timer_.continueAndUnpause();
    EXPECT_FALSE(timer_.isPaused());
    mover_.move(new SMove(7, 0, 3));
    EXPECT_TRUE(table_.isSolved());
    EXPECT_EQ(log_.events, (std::vector<SEvent>{GameWon, MoveMade}));
    EXPECT_EQ(log_.gamesStored, 1);
    EXPECT_TRUE(timer_.isPaused()) << "the clock stops with the win";
    advance(0.15);
    EXPECT_TRUE(host_.winMenuTimes.empty());
    advance(0.05);
    EXPECT_EQ(host_.winMenuTimes.size(), 1u);
    expectSavedEqualsModel();
    // A further second shows that neither the stored game nor the win menu comes twice.
    advance(1.0);
    EXPECT_EQ(log_.gamesStored, 1);
    EXPECT_EQ(host_.winMenuTimes.size(), 1u);
}

TEST_F(MoverRecord, RecycleIsSavedAndAnnouncedWithoutTouchingTheScoreRun) {
    setUpTable(TableBuilder().pile(11, {"4C", "5C"}).pile(12, {}, 0).pile(4, {"KH"}).pile(5, {"AS"}).pile(6, {"2S"})
                   .rest(4).points(130));
    mover_.move(new SMove(5, 0, 3));
    mover_.move(new SMove(6, 0, 3));
    ASSERT_EQ(mover_.foundationStreak(), 2);
    log_.events.clear();
    mover_.move(new RecycleWasteMove());
    EXPECT_EQ(mover_.foundationStreak(), 2);
    EXPECT_EQ(log_.events, std::vector<SEvent>{MoveMade});
    // The total after all three moves, a net loss of 80 from the starting 130.
    EXPECT_EQ(table_.getPoints(), 50);
    expectSavedEqualsModel();
}

} // namespace
