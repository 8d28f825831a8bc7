#include "session/AutofinishOffer.h"

#include "model/SMove.h"
#include "model/Solver.h"
#include "session/session_fixture.h"
#include "storage/game_play.h"

#include <vector>

using namespace sessiontest;
using Reaction = AutofinishOffer::Reaction;

TEST(AutofinishOfferTest, OfferedOnceThenQuietForThreeMovesThenRefreshing) {
    STable table;
    buildTwoFromWin(table);
    Solver solver;
    AutofinishOffer offer;
    std::vector<Reaction> reactions;
    for (int move = 0; move < 6; ++move)
        reactions.push_back(offer.moveMade(table, solver));
    EXPECT_EQ(reactions, (std::vector<Reaction>{Reaction::Offer, Reaction::Nothing, Reaction::Nothing,
                                                Reaction::Nothing, Reaction::RefreshMenu, Reaction::RefreshMenu}));

    // A new deal lets the offer come again; the quiet count starts afresh with it.
    offer.gameStarted();
    EXPECT_FALSE(offer.wasOffered());
    EXPECT_EQ(offer.moveMade(table, solver), Reaction::Offer);
    EXPECT_EQ(offer.moveMade(table, solver), Reaction::Nothing);
}

TEST(AutofinishOfferTest, AnUnfinishableTableOnlyRefreshesTheMenu) {
    STable table; // a fresh deal: face-down cards on the tableau
    Solver solver;
    AutofinishOffer offer;
    EXPECT_EQ(offer.moveMade(table, solver), Reaction::RefreshMenu);
    EXPECT_FALSE(offer.wasOffered());
}

TEST(AutofinishOfferTest, NeverOfferedOverAWonTable) {
    // The move that makes the table finishable also wins it (the first move after a relaunch
    // onto a two-from-win table made by hand): offering now would count the win a second time.
    STable table;
    buildTwoFromWin(table);
    testplay::play(table, new SMove(4, 0, 0));
    testplay::play(table, new SMove(5, 0, 0));
    ASSERT_TRUE(table.isSolved());
    Solver solver;
    AutofinishOffer offer;
    EXPECT_EQ(offer.moveMade(table, solver), Reaction::RefreshMenu);
    EXPECT_FALSE(offer.wasOffered());
}
