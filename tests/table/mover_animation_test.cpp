/*
 * Plays moves, deals, win effects and single flips on a headless table and checks where the cards
 * are, how far they have turned and which side shows at chosen moments. A test builds its table
 * with setUpTable(), starts an animation through mover_ (CardFlip asks the card view itself) and
 * steps the virtual clock with advance() in frames of 0.05 s. Most expected numbers come from d =
 * 0.2 s: a moved card slides for d and a turn lasts 2d, d for either side. Checks made before
 * advance() see what the call changed at once, such as the model and the z-orders.
 */
#include "table/table_scene.h"

#include "engine/nodes/ParticleBurst.h"
#include "model/RecycleWasteMove.h"
#include "model/SMove.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Node;
using engine::Vec2;
using tabletest::TableScene;

// Foundations: clubs, diamonds, hearts and spades up to the 9 (in the order given). The tens
// to Kings lie face up in four alternating runs; stock and waste are empty.
TableBuilder nearlyFinished(const char* order = "CDHS") {
    // Piles are listed top card first, so counting down from 9 leaves the 9 on top and the ace at
    // the bottom. order[f] is the suit of foundation f: "HSCD" puts the clubs on pile 2.
    TableBuilder b;
    for (int f = 0; f < 4; ++f) {
        std::vector<std::string> run;
        for (int r = 9; r >= 1; --r)
            run.push_back((r == 1 ? std::string("A") : std::to_string(r)) + order[f]);
        b.pile(f, run);
    }
    return b.pile(4, {"10H", "JS", "QD", "KC"})
        .pile(5, {"10C", "JD", "QS", "KH"})
        .pile(6, {"10S", "JH", "QC", "KD"})
        .pile(7, {"10D", "JC", "QH", "KS"});
}

class MoverAnimation : public TableScene {
protected:
    Node* layer(const char* name, const char* which) const { return viewOf(name)->childByName(which); }
    // Degrees of turn: 0 is face-on, and 45 either way is halfway to edge-on.
    float backAngle(const char* name) const { return layer(name, CardView::kBackLayer)->orbitView().zAngle; }
    float faceAngle(const char* name) const { return layer(name, CardView::kFaceLayer)->orbitView().zAngle; }
    bool backShown(const char* name) const { return layer(name, CardView::kBackLayer)->isVisible(); }

    // The point a slide has reached at fraction t of its time, for a slide of constant speed.
    static Vec2 between(const Vec2& a, const Vec2& b, float t) { return Vec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t); }

    // Counts direct children of the scene that are particle bursts at z-order 1000; a burst deeper
    // in the tree or at another z-order is left out.
    int bursts() const {
        int n = 0;
        for (Node* child : scene_->children())
            n += dynamic_cast<engine::ParticleBurst*>(child) && child->localZOrder() == 1000 ? 1 : 0;
        return n;
    }
};

TEST_F(MoverAnimation, MoveSlidesTheRunAndTurnsTheUncoveredCardAfterIt) {
    setUpTable(TableBuilder()
                   .pile(0, {"2C", "AC"})
                   .pile(4, {"9S", "10H", "JC", "5D"}, 3)
                   .pile(5, {"JS"})
                   .pile(7, {"3C", "8D"}, 1));
    // The run 10H 9S onto the Jack of spades, then the 3 of clubs home, uncovering the 8D.
    const Vec2 from10H = at("10H");
    // Index 1 is the 10H, second from the top, so the 9S on it goes along. Three cards were face
    // up, so the Jack of clubs left on top has no turn to make.
    mover_.move(new SMove(4, 1, 5));
    const Vec2 slot10H(layout_.deckLoc[5].x, layout_.deckLoc[5].y - layout_.cardHeight / 3);
    // The run is numbered from its lowest card up, so the 9S still covers the 10H in flight.
    EXPECT_EQ(zOf("10H"), 100);
    EXPECT_EQ(zOf("9S"), 101);
    advance(0.1);
    const Vec2 half = between(from10H, slot10H, 0.5f);
    EXPECT_AT(at("10H"), half.x, half.y);
    advance(0.1);
    EXPECT_AT(at("10H"), slot10H.x, slot10H.y);
    EXPECT_AT(at("9S"), slot10H.x, slot10H.y - layout_.cardHeight / 3);

    const Vec2 from3C = at("3C");
    mover_.move(new SMove(7, 0, 0));
    EXPECT_TRUE(faceUp("8D")) << "the flag changes at once";
    EXPECT_TRUE(backShown("8D"));
    advance(0.1);
    const Vec2 half3C = between(from3C, layout_.deckLoc[0], 0.5f);
    EXPECT_AT(at("3C"), half3C.x, half3C.y);
    EXPECT_FLOAT_EQ(backAngle("8D"), 0.0f) << "the turn waits d";
    advance(0.1);
    EXPECT_AT(at("3C"), layout_.deckLoc[0].x, layout_.deckLoc[0].y);
    EXPECT_EQ(bursts(), 1) << "a foundation move ends in the suit burst";
    // The turn starts 0.2 s after the move and lasts 0.4 s. At 0.3 s the back has swung to -45, at
    // 0.5 s the face is at 45 coming in, and at 0.6 s it lies flat.
    advance(0.1);
    EXPECT_NEAR(backAngle("8D"), -45.0f, 0.01f);
    EXPECT_FALSE(faceShown("8D"));
    advance(0.2);
    EXPECT_TRUE(faceShown("8D"));
    EXPECT_FALSE(backShown("8D"));
    EXPECT_NEAR(faceAngle("8D"), 45.0f, 0.01f);
    advance(0.1);
    EXPECT_NEAR(faceAngle("8D"), 0.0f, 0.01f);
}

TEST_F(MoverAnimation, DrawThreeWithFiveStockCardsFansThreeAndStacksTheOlderOnes) {
    setUpTable(TableBuilder()
                   .drawThree()
                   .pile(11, {"10D", "7C"})
                   .pile(12, {"4C", "5C", "6C", "7D", "8C"}, 0)
                   .pile(4, {"KH"})
                   .rest(4));
    const float wx = layout_.deckLoc[11].x;
    const float third = layout_.cardWidth / 3;
    EXPECT_AT(at("10D"), wx + third, layout_.deckLoc[11].y);
    mover_.move(new SMove(12, 0, 11));
    // The stock's top card, the 4C, is drawn first and so ends below the 5C and 6C; the z-orders
    // 102 to 100 follow the new waste order.
    EXPECT_EQ(pileCards(*table_.getWaste()), cards({"6C", "5C", "4C", "10D", "7C"}));
    EXPECT_EQ(zOf("6C"), 102);
    EXPECT_EQ(zOf("5C"), 101);
    EXPECT_EQ(zOf("4C"), 100);
    advance(0.15);
    EXPECT_NEAR(at("10D").x, wx + third, 0.01f) << "older cards stay until the move has ended";
    // Completes the 0.2 s slide. The 10D and 7C now take the leftmost place, where the 4C lies
    // too.
    advance(0.05);
    EXPECT_AT(at("6C"), wx + third, layout_.deckLoc[11].y);
    EXPECT_AT(at("5C"), wx, layout_.deckLoc[11].y);
    EXPECT_AT(at("4C"), wx - third, layout_.deckLoc[11].y);
    EXPECT_NEAR(at("10D").x, wx - third, 0.01f);
    EXPECT_NEAR(at("7C").x, wx - third, 0.01f);
    // The drawn cards turn face up on the way (the right-handed swing: the back stays face-on
    // for the first half, the face swings in from the other edge).
    EXPECT_FLOAT_EQ(backAngle("6C"), 0.0f);
    // The turn began together with the slide, so 0.3 s of its 0.4 s are over and the face is
    // halfway through its own half.
    advance(0.1);
    EXPECT_TRUE(faceShown("6C"));
    EXPECT_NEAR(faceAngle("6C"), -45.0f, 0.01f);
}

TEST_F(MoverAnimation, UndoOfADrawTurnsTheCardBackOntoTheStock) {
    setUpTable(TableBuilder().pile(12, {"4C", "5C"}, 0).pile(4, {"KH"}).rest(4));
    mover_.move(new SMove(12, 0, 11));
    // Long enough for both the slide (0.2 s) and the turn (0.4 s), so the undo starts from a card
    // at rest.
    advance(0.4);
    EXPECT_AT(at("4C"), layout_.deckLoc[11].x, layout_.deckLoc[11].y);
    EXPECT_TRUE(faceShown("4C"));
    mover_.undo();
    // The model and the face-up flag go back before any frame is drawn; the view still has to
    // slide and turn.
    EXPECT_EQ(table_.getGameDeck()->getCardAt(0), card("4C"));
    EXPECT_FALSE(faceUp("4C"));
    EXPECT_EQ(zOf("4C"), 100);
    advance(0.1);
    const Vec2 half = between(layout_.deckLoc[11], layout_.deckLoc[12], 0.5f);
    EXPECT_AT(at("4C"), half.x, half.y);
    EXPECT_TRUE(faceShown("4C"));
    // Brings the undo to 0.25 s, past the end of the slide and past the middle of the turn, where
    // the visible side changes.
    advance(0.15);
    EXPECT_AT(at("4C"), layout_.deckLoc[12].x, layout_.deckLoc[12].y);
    EXPECT_TRUE(backShown("4C"));
    EXPECT_FALSE(faceShown("4C"));
    expectSavedEqualsModel();
}

TEST_F(MoverAnimation, RecycleAndItsUndoTurnTheWholeWaste) {
    setUpTable(TableBuilder().pile(11, {"4C", "5C", "6C"}).pile(12, {}, 0).pile(4, {"KH"}).rest(4));
    mover_.move(new RecycleWasteMove());
    advance(0.2);
    for (const char* name : {"4C", "5C", "6C"}) {
        EXPECT_AT(at(name), layout_.deckLoc[12].x, layout_.deckLoc[12].y);
        EXPECT_FALSE(faceUp(name)) << name;
        EXPECT_TRUE(backShown(name)) << name;
    }
    // The whole list is compared, so three cards going back make one click between them.
    EXPECT_EQ(tabletest::playedSounds(), std::vector<std::string>{"sounds/click.mp3"}) << "no score sound";
    mover_.undo();
    EXPECT_EQ(pileCards(*table_.getWaste()), cards({"4C", "5C", "6C"}));
    EXPECT_EQ(zOf("6C"), 100);
    EXPECT_EQ(zOf("4C"), 102) << "the waste's top card in front";
    advance(0.2);
    for (const char* name : {"4C", "5C", "6C"}) {
        EXPECT_AT(at(name), layout_.deckLoc[11].x, layout_.deckLoc[11].y);
        EXPECT_TRUE(faceUp(name)) << name;
    }
    // The first 0.2 s brought the cards to the waste; the turn needs this second 0.2 s before the
    // face is checked.
    advance(0.2);
    EXPECT_TRUE(faceShown("4C"));
    EXPECT_FALSE(backShown("4C"));
    expectSavedEqualsModel();
}

TEST_F(MoverAnimation, DealSendsEveryPileAtOnceAndTurnsTheTopCardsFromOneSecond) {
    setUpTable(TableBuilder());
    std::srand(testSeed(11));
    // As after the cards were gathered: every card face down on the stock, then the model deals.
    table_.reset();
    mover_.restoreTableState();
    table_.init();
    mover_.deal();
    ASSERT_EQ(host_.updateMenuTimes.size(), 1u) << "the menu is refreshed at once";
    // Deck 10 is the seven-card tableau pile. Index 0 is the top, so index 6 is the bottom card,
    // which leaves first (k = 0), and index 5 follows it (k = 1).
    const Deck& last = *table_.getDeck(10);
    const Card bottom = last.getCardAt(6);
    const Card second = last.getCardAt(5);
    EXPECT_EQ(state_.cardViews[bottom.value]->localZOrder(), 2);
    advance(0.05);
    // Card k of a pile leaves at k x d / 3.
    EXPECT_LT(state_.cardViews[bottom.value]->positionY(), layout_.deckLoc[12].y);
    // Card 1 leaves at 0.2 / 3 = 0.067 s, after this frame of 0.05 s, so it has not moved at all.
    EXPECT_FLOAT_EQ(state_.cardViews[second.value]->positionY(), layout_.deckLoc[12].y);
    // Top card i turns at 1.0 + 0.1 i: still face-on a frame before, a quarter through 0.1 after.
    int checked = 0;
    while (tabletest::elapsed() < 1.9) {
        advance(0.05);
        for (int i = 0; i < 7; ++i) {
            const double turnAt = 1.0 + 0.1 * i;
            const float angle =
                state_.cardViews[table_.getDeck(4 + i)->getCardAt(0).value]->childByName(CardView::kBackLayer)->orbitView().zAngle;
            // Times are compared with a tolerance because sums of 0.05 and 0.1 are not exact in
            // binary. Pile 3, for example, turns at 1.3 s and is sampled at 1.25 s and 1.4 s.
            if (std::fabs(tabletest::elapsed() - (turnAt - 0.05)) < 1e-6) {
                EXPECT_NEAR(angle, 0.0f, 1e-3) << "pile " << i;
                ++checked;
            }
            if (std::fabs(tabletest::elapsed() - (turnAt + 0.1)) < 1e-6) {
                EXPECT_NEAR(angle, -45.0f, 0.01f) << "pile " << i;
                ++checked;
            }
        }
    }
    // Seven piles with two samples each. Without this count, a sample time that no frame hits
    // would skip its check unnoticed.
    EXPECT_EQ(checked, 14);
    // The last top card turns from 1.6 s to 2.0 s, and the deal is reported finished 0.2 s later.
    // The 1e-9 keeps rounding from adding a frame beyond 2.2 s.
    while (tabletest::elapsed() + 1e-9 < 2.2)
        advance(0.05);
    ASSERT_EQ(host_.dealFinishedTimes.size(), 1u);
    EXPECT_NEAR(host_.dealFinishedTimes[0], 2.2, 1e-6);
    for (int i = 0; i < 7; ++i) {
        const Card top = table_.getDeck(4 + i)->getCardAt(0);
        // Pile i has i face-down cards under its top card, and each moves it down by a fifth of a
        // card height.
        EXPECT_AT(state_.cardViews[top.value]->position(), layout_.deckLoc[4 + i].x,
                  layout_.deckLoc[4 + i].y - i * layout_.cardHeight / 5);
        EXPECT_TRUE(state_.cardViews[top.value]->childByName(CardView::kFaceLayer)->isVisible());
    }
}

TEST_F(MoverAnimation, CollectTurnsEveryCardDownAndDealsWithinThreeD) {
    setUpTable(nearlyFinished());
    // The tilt a fallen card ends with after a win; collecting must bring it back to 0.
    viewOf("KC")->setRotationX(85.0f);
    std::srand(testSeed(5));
    const double start = tabletest::elapsed();
    mover_.collectCards();
    EXPECT_EQ(host_.winViewsHidden, 1);
    for (int v = 0; v < 52; ++v)
        EXPECT_FALSE(state_.cardFaceUp[v]) << v;
    // deal() refreshes the menu at once, so the first menu update marks the start of the deal. The
    // limit of 2 s ends the wait if no deal comes, and the ASSERT then reports it.
    while (host_.updateMenuTimes.empty() && tabletest::elapsed() < start + 2)
        advance(0.05);
    ASSERT_EQ(host_.updateMenuTimes.size(), 1u) << "the deal follows";
    EXPECT_LE(host_.updateMenuTimes[0] - start, 0.6 + 1e-6);
    EXPECT_NEAR(viewOf("KC")->rotationX(), 0.0f, 0.01f);
}

TEST_F(MoverAnimation, AutoFinishFliesRankByRankToEachSuitsFoundation) {
    setUpTable(nearlyFinished("HSCD"));
    mover_.animateAutoFinish();
    // The model is solved as soon as the call returns; the flights below are only the views
    // catching up.
    EXPECT_TRUE(table_.isSolved());
    // Tens first, in suit order; each leaves d / 3 after the one before.
    const char* order[] = {"10C", "10D", "10H", "10S", "JC"};
    // Foundation pile of each card in order[], following "HSCD": hearts 0, spades 1, clubs 2,
    // diamonds 3.
    const int foundationOf[] = {2, 3, 0, 1, 2};
    advance(0.05);
    EXPECT_GT(zOf("10C"), zOf("10D")) << "the first card to leave is raised above the others";
    advance(0.15);
    EXPECT_AT(at(order[0]), layout_.deckLoc[foundationOf[0]].x, layout_.deckLoc[foundationOf[0]].y);
    // The fifth card, the JC, leaves at 4 x 0.2 / 3 = 0.27 s and lands at 0.47 s, so all five are
    // home at 0.5 s.
    advance(0.3);
    for (int i = 1; i < 5; ++i)
        EXPECT_AT(at(order[i]), layout_.deckLoc[foundationOf[i]].x, layout_.deckLoc[foundationOf[i]].y);
    while (host_.winMenuTimes.empty() && tabletest::elapsed() < 3)
        advance(0.05);
    ASSERT_EQ(host_.winMenuTimes.size(), 1u);
    // The last of the 16 cards leaves at 1.0 s and lands at 1.2 s; the win menu follows one
    // interval later, at 1.27 s. Calls are stamped at the end of a frame, hence the tolerance of
    // one frame.
    EXPECT_NEAR(host_.winMenuTimes[0], 16 * 0.2 / 3 + 0.2, 0.05);
    EXPECT_AT(at("KS"), layout_.deckLoc[1].x, layout_.deckLoc[1].y);
    std::vector<std::string> expected;
    for (int i = 1; i <= 16; ++i)
        expected.push_back("sounds/score" + std::to_string(std::min(i, 10)) + ".mp3");
    EXPECT_EQ(tabletest::playedSounds(), expected);
}

TEST_F(MoverAnimation, FallingCardsRainRankByRankSwayingAndTilting) {
    setUpTable(nearlyFinished());
    const Vec2 ace = at("AC");
    const Vec2 two = at("2D");
    mover_.showGameWonEffect(0.5f);
    // The farthest a card of row 0 swings sideways, reached 0.4 s into its fall.
    const float sway = (layout_.areaWidth - 4 * layout_.cardWidth) / 8;
    // The ace of clubs (row 0, column 0) waits just the 0.5 s passed in and falls for 2 s. After
    // 0.4 s it is a fifth of the way: 256 down and tilted by 17 degrees.
    advance(0.5 + 0.4);
    EXPECT_NEAR(at("AC").x, ace.x + sway, 0.01f);
    EXPECT_NEAR(at("AC").y, ace.y - 1280.0f * 0.2f, 0.01f);
    EXPECT_NEAR(viewOf("AC")->rotationX(), 85.0f * 0.2f, 0.01f);
    // The 2 of diamonds (row 1, column 1) waits 5d + 2d longer.
    EXPECT_AT(at("2D"), two.x, two.y);
    advance(0.4);
    EXPECT_NEAR(at("AC").x, ace.x, 0.01f);
    // Now at 2.5 s the ace has landed, while the 2 of diamonds, which started at 1.9 s, is 0.6 s
    // into its fall and still out to the right.
    advance(1.2);
    EXPECT_NEAR(at("AC").y, ace.y - 1280.0f, 0.01f);
    EXPECT_NEAR(viewOf("AC")->rotationX(), 85.0f, 0.01f);
    EXPECT_GT(at("2D").x, two.x) << "row 1 sways wider: " << sway * 3;
}

struct FlipCase {
    // Used as the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* what;
    bool turnFlag, toFace;
    // z-angle of the starting side a quarter in, of the other side three quarters in.
    float firstAngle, secondAngle;
};

class CardFlip : public MoverAnimation, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(CardFlip, ShowsTheRightSideInEachHalf) {
    setUpTable(TableBuilder().pile(4, {"KS"}));
    const FlipCase& c = GetParam();
    CardView* view = viewOf("KS");
    Node* face = view->childByName(CardView::kFaceLayer);
    Node* back = view->childByName(CardView::kBackLayer);
    Node* first = c.toFace ? back : face;
    Node* second = c.toFace ? face : back;
    view->showFlip(c.turnFlag, c.toFace, 0.4f, 0.0f);
    // Checked before any frame: showFlip() itself must put up the starting side, since the King
    // lies face up and two cases start from its back.
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    advance(0.1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_NEAR(first->orbitView().zAngle, c.firstAngle, 0.01f);
    // Now 0.3 s into the 0.4 s flip, halfway through the second side's half.
    advance(0.2);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_NEAR(second->orbitView().zAngle, c.secondAngle, 0.01f);
    advance(0.1);
    EXPECT_NEAR(second->orbitView().zAngle, 0.0f, 0.01f);
}

// The flag changes the swing just on the way to the face; the two cases to the back differ in the
// flag alone and expect the same angles.
INSTANTIATE_TEST_SUITE_P(Cases, CardFlip,
                         ::testing::Values(FlipCase{"ToFaceSwingingOver", false, true, -45.0f, 45.0f},
                                           FlipCase{"ToFaceTurningIn", true, true, 0.0f, -45.0f},
                                           FlipCase{"ToBack", false, false, 0.0f, -45.0f},
                                           FlipCase{"ToBackEitherFlag", true, false, 0.0f, -45.0f}),
                         [](const ::testing::TestParamInfo<FlipCase>& info) { return std::string(info.param.what); });

} // namespace
