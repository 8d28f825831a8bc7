#include "table/table_scene.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using tabletest::TableScene;

// Foundations: 2C on AC, 3D on 2D on AD, two empty. Tableau: 9S 10H JC over a face-down 5D; JS;
// QD; 3C over a face-down 8D; AS; 4H; 3H. Waste: 10D over 7C. The rest in the stock.
TableBuilder touchTable() {
    return TableBuilder()
        .pile(0, {"2C", "AC"})
        .pile(1, {"3D", "2D", "AD"})
        .pile(4, {"9S", "10H", "JC", "5D"}, 3)
        .pile(5, {"JS"})
        .pile(6, {"QD"})
        .pile(7, {"3C", "8D"}, 1)
        .pile(8, {"AS"})
        .pile(9, {"4H"})
        .pile(10, {"3H"})
        .pile(11, {"10D", "7C"});
}

class CardTouch : public TableScene {
protected:
    void SetUp() override {
        TableScene::SetUp();
        setUpTable(touchTable());
    }

    int pileOf(const char* name) const {
        int where[2] = {-1, -1};
        table_.findCard(card(name), where);
        return where[0];
    }

    size_t moves() const { return table_.getHistory().size(); }

    // A point near the top edge of a card's view, which no card lower in its pile covers.
    Vec2 grip(const char* name) const { return Vec2(at(name).x, at(name).y + layout_.cardHeight / 2 - 8); }
};

struct TapCase {
    const char* what;
    const char* tapped;
    // A card slid out of the way first, uncovering the tapped one (as when it is in flight).
    const char* uncover;
    // The pile the tapped card lies in afterwards; -1: the tap changed nothing.
    int pileAfter;
    bool refused;
};

class CardTap : public CardTouch, public ::testing::WithParamInterface<TapCase> {};

TEST_P(CardTap, GoesToItsFirstTargetOrIsIgnored) {
    const TapCase& c = GetParam();
    const int before = pileOf(c.tapped);
    if (c.uncover)
        viewOf(c.uncover)->setPosition(40, 40);
    const Vec2 start = at(c.tapped);
    tapAt(grip(c.tapped));
    EXPECT_EQ(host_.ctrlMenus, 1) << "every tap on a card brings up the menu";
    if (c.pileAfter < 0) {
        EXPECT_EQ(moves(), 0u);
        EXPECT_EQ(pileOf(c.tapped), before);
    } else {
        EXPECT_EQ(moves(), 1u);
        EXPECT_EQ(pileOf(c.tapped), c.pileAfter);
    }
    const bool errorPlayed =
        std::find(tabletest::playedSounds().begin(), tabletest::playedSounds().end(), "sounds/error.mp3") !=
        tabletest::playedSounds().end();
    EXPECT_EQ(errorPlayed, c.refused);
    if (c.refused) {
        advance(0.1);
        EXPECT_EQ(viewOf(c.tapped)->runningActionCount(), 1u) << "the refused card shakes";
        advance(0.25);
        EXPECT_AT(at(c.tapped), start.x, start.y);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CardTap,
    ::testing::Values(TapCase{"StockTopDraws", "4C", nullptr, 11, false}, TapCase{"WasteTop", "10D", nullptr, 5, false},
                      TapCase{"WasteBelowTop", "7C", "10D", -1, false},
                      TapCase{"TableauFaceUpToFoundation", "3C", nullptr, 0, false},
                      TapCase{"TableauFaceUpMidPile", "10H", nullptr, 5, false},
                      TapCase{"TableauFaceDown", "8D", "3C", -1, false},
                      TapCase{"FoundationTop", "2C", nullptr, 10, false},
                      TapCase{"FoundationBelowTop", "2D", "3D", -1, false},
                      TapCase{"AceToLowestEmptyFoundation", "AS", nullptr, 2, false},
                      TapCase{"NoTargetShakes", "4H", nullptr, -1, true}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.what); });

TEST_F(CardTouch, AnyStockCardDraws) {
    std::vector<Card> stock;
    table_.getGameDeck()->getCardsAsList(stock);
    ASSERT_GE(stock.size(), 2u);
    // The bottom stock card, uncovered.
    for (size_t i = 0; i + 1 < stock.size(); ++i)
        state_.cardViews[stock[i].value]->setPosition(30, 30);
    CardView* bottom = state_.cardViews[stock.back().value];
    tapAt(bottom->position());
    ASSERT_EQ(moves(), 1u);
    EXPECT_EQ(table_.getWaste()->getCardAt(0), stock.front()) << "the draw turns the stock's top card";
}

TEST_F(CardTouch, DraggedRunFromMidPileLandsOnALegalPile) {
    const Vec2 from = grip("10H");
    const Vec2 drop(layout_.deckLoc[5].x, layout_.deckLoc[5].y - layout_.cardHeight / 3);
    press(from);
    moveTo(Vec2(from.x, from.y - 30));
    moveTo(drop);
    // The grabbed card's centre is under the finger, the card on it a third of a card lower.
    EXPECT_AT(at("10H"), drop.x, drop.y);
    EXPECT_AT(at("9S"), drop.x, drop.y - layout_.cardHeight / 3);
    EXPECT_EQ(zOf("10H"), 100);
    EXPECT_EQ(zOf("9S"), 101);
    release(drop);
    ASSERT_EQ(moves(), 1u);
    EXPECT_EQ(pileCards(*table_.getDeck(5)), cards({"9S", "10H", "JS"}));
    advance(0.2);
    EXPECT_AT(at("10H"), restingPlace(5, 1).x, restingPlace(5, 1).y);
    EXPECT_AT(at("9S"), restingPlace(5, 0).x, restingPlace(5, 0).y);
}

struct RefusedDrop {
    const char* what;
    // The drop point as the pile position it lies on, plus an offset in card widths.
    int pile;
    float cardWidths;
};

class CardRefusedDrop : public CardTouch, public ::testing::WithParamInterface<RefusedDrop> {};

TEST_P(CardRefusedDrop, SlidesTheRunBack) {
    const Vec2 home10H = at("10H");
    const Vec2 home9S = at("9S");
    const Vec2 drop(layout_.deckLoc[GetParam().pile].x + GetParam().cardWidths * layout_.cardWidth,
                    layout_.deckLoc[GetParam().pile].y - 10);
    press(grip("10H"));
    moveTo(Vec2(drop.x, drop.y + 100));
    moveTo(drop);
    release(drop);
    EXPECT_EQ(moves(), 0u);
    EXPECT_FALSE(viewOf("10H")->isDragging());
    advance(0.2);
    // The way back lands on whole numbers.
    EXPECT_NEAR(at("10H").x, home10H.x, 1.0f);
    EXPECT_NEAR(at("10H").y, home10H.y, 1.0f);
    EXPECT_NEAR(at("9S").x, home9S.x, 1.0f);
    EXPECT_NEAR(at("9S").y, home9S.y, 1.0f);
    advance(0.05);
    EXPECT_LT(zOf("9S"), 100) << "back at rest, the cards take their pile's z-orders again";
    EXPECT_GT(zOf("9S"), zOf("10H"));
}

INSTANTIATE_TEST_SUITE_P(Drops, CardRefusedDrop,
                         ::testing::Values(RefusedDrop{"IllegalPile", 6, 0.0f}, RefusedDrop{"BetweenColumns", 5, 0.54f},
                                           RefusedDrop{"OwnPile", 4, 0.0f}, RefusedDrop{"OnTheStock", 12, 0.0f}),
                         [](const ::testing::TestParamInfo<RefusedDrop>& info) { return std::string(info.param.what); });

struct Travel {
    const char* what;
    float dx, dy;
    bool drags;
};

class CardTravel : public CardTouch, public ::testing::WithParamInterface<Travel> {};

TEST_P(CardTravel, MoreThanTwentyOnEitherAxisDrags) {
    const Vec2 start = at("10D");
    const Vec2 end(start.x + GetParam().dx, start.y + GetParam().dy);
    press(start);
    moveTo(end);
    EXPECT_EQ(viewOf("10D")->isDragging(), GetParam().drags);
    release(end);
    // A tap sends the waste's top card to the Jack; a drag this short drops it on the waste.
    EXPECT_EQ(moves(), GetParam().drags ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, CardTravel,
                         ::testing::Values(Travel{"TwentyAlongX", 20, 0, false}, Travel{"TwentyAlongY", 0, -20, false},
                                           Travel{"TwentyOnBoth", -20, 20, false}, Travel{"PastTwentyAlongX", 20.5f, 0, true},
                                           Travel{"PastTwentyAlongY", 0, -20.5f, true}),
                         [](const ::testing::TestParamInfo<Travel>& info) { return std::string(info.param.what); });

TEST_F(CardTouch, CancelledDragSlidesTheRunBackAndEndsTheDrag) {
    const Vec2 home10H = at("10H");
    const Vec2 home9S = at("9S");
    press(grip("10H"));
    moveTo(Vec2(home10H.x + 200, home10H.y - 150));
    ASSERT_TRUE(viewOf("10H")->isDragging());
    cancel();
    EXPECT_FALSE(viewOf("10H")->isDragging());
    advance(0.2);
    EXPECT_NEAR(at("10H").x, home10H.x, 1.0f);
    EXPECT_NEAR(at("10H").y, home10H.y, 1.0f);
    EXPECT_NEAR(at("9S").y, home9S.y, 1.0f);
    // The next touch on the card is a fresh one: a tap, not the end of the old drag.
    tapAt(grip("10H"));
    EXPECT_EQ(moves(), 1u);
    EXPECT_EQ(pileOf("10H"), 5);
}

TEST_F(CardTouch, TouchesRefusedFromGameWonUntilGameStarted) {
    const Vec2 p = at("4H");
    GameEvent::post(GameWon);
    EXPECT_FALSE(press(p));
    release(p);
    EXPECT_EQ(host_.ctrlMenus, 0);
    GameEvent::post(GameStarted);
    EXPECT_TRUE(press(p));
    release(p);
    EXPECT_EQ(host_.ctrlMenus, 1);
}

TEST_F(CardTouch, CanDragFollowsFaceAndPlace) {
    struct Case {
        const char* name;
        bool draggable;
    };
    const Case cases[] = {{"10H", true}, {"9S", true}, {"5D", false}, {"10D", true}, {"7C", false},
                          {"2C", true},  {"AC", false}, {"3D", true}};
    for (const Case& c : cases) {
        CardView* view = viewOf(c.name);
        press(grip(c.name));
        view->dragStart(0, 0);
        EXPECT_EQ(view->canDrag(), c.draggable) << c.name;
        cancel();
    }
    std::vector<Card> stock;
    table_.getGameDeck()->getCardsAsList(stock);
    CardView* stockTop = state_.cardViews[stock.front().value];
    state_.cardFaceUp[stock.front().value] = true;
    stockTop->dragStart(0, 0);
    EXPECT_FALSE(stockTop->canDrag()) << "a stock card is never dragged, whatever it shows";
}

TEST_F(CardTouch, StockSpotDrawsRecyclesOrOnlyShowsTheMenu) {
    engine::ImageWidget* spot = views_.stockSpot();
    ASSERT_NE(spot, nullptr);
    // Empty the stock onto the waste's bottom, so that only the waste holds cards.
    TableBuilder builder = touchTable();
    std::vector<std::string> waste = {"10D", "7C"};
    builder.rest(11).pile(11, waste, 52);
    builder.build(table_);
    mover_.restoreTableState();
    tapAt(spot->position());
    ASSERT_EQ(moves(), 1u);
    EXPECT_EQ(table_.getWaste()->getCardsCount(), 0) << "the recycle";
    EXPECT_EQ(host_.ctrlMenus, 1);

    // Waste and stock both empty: only the menu.
    builder.rest(4).pile(11, {}, 0);
    builder.build(table_);
    mover_.restoreTableState();
    tapAt(spot->position());
    EXPECT_EQ(moves(), 0u);
    EXPECT_EQ(host_.ctrlMenus, 2);

    // Waste empty, stock not: the draw.
    builder.rest(12);
    builder.build(table_);
    mover_.restoreTableState();
    std::vector<Card> stock;
    table_.getGameDeck()->getCardsAsList(stock);
    views_.onStockSpotTap();
    EXPECT_EQ(table_.getWaste()->getCardAt(0), stock.front());
}

} // namespace
