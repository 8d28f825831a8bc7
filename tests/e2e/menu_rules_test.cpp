#include "e2e_fixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextWidget.h"
#include "model/Card.h"
#include "screens/GameSubPopView.h"
#include "table/CardView.h"

using e2e::GameTest;

namespace {

// The game menu on screen, or null.
GameSubPopView* gameMenu() {
    return Autoplay::findKind<GameSubPopView>();
}

} // namespace

TEST_F(GameTest, TableTapsToggleTheMenuOnceAndNotDuringADeal) {
    launch();
    BottomMenu& menu = scene().bottomMenu();
    ASSERT_TRUE(menu.isShown());
    play->tapNode(scene().effectsViewNode());
    play->tapNode(scene().effectsViewNode());
    play->advance(0.4);
    EXPECT_FALSE(menu.isShown()) << "two quick taps toggle once";
    play->tapNode(scene().effectsViewNode());
    play->advance(0.4);
    EXPECT_TRUE(menu.isShown());

    hintMoves(1);
    scene().newGame();
    play->advance(0.4);
    ASSERT_TRUE(state().dealing());
    EXPECT_FALSE(menu.isShown());
    play->tapNode(scene().effectsViewNode());
    play->advance(0.4);
    EXPECT_FALSE(menu.isShown()) << "no toggle while the cards are dealt";
    play->advance(3.0);
    EXPECT_FALSE(state().dealing());
    EXPECT_TRUE(menu.isShown()) << "the menu comes up when the deal ends";
}

TEST_F(GameTest, ACardTapOpensAHiddenMenuButNeverClosesIt) {
    launch();
    BottomMenu& menu = scene().bottomMenu();
    play->tapNode(scene().effectsViewNode());
    play->advance(0.4);
    ASSERT_FALSE(menu.isShown());
    // The top card of the stock: a tap draws it and brings the menu up.
    const Card top = table().getGameDeck()->getCardAt(0);
    play->tapNode(scene().tableState().cardViews[top.value]);
    play->advance(0.7);
    EXPECT_TRUE(menu.isShown());
    const Card next = table().getGameDeck()->getCardAt(0);
    play->tapNode(scene().tableState().cardViews[next.value]);
    play->advance(0.7);
    EXPECT_TRUE(menu.isShown());
    EXPECT_EQ(table().getHistory().size(), 2u);
}

TEST_F(GameTest, UndoIsGreyAndRefusedWithNoMoveThenWhite) {
    launch();
    BottomMenu& menu = scene().bottomMenu();
    auto label = [&] { return dynamic_cast<engine::TextWidget*>(menu.button(BottomMenu::Undo)->childByName("txt")); };
    EXPECT_EQ(label()->textColor(), (engine::Rgba8{191, 191, 191, 255}));
    play->tapNode(menu.entry(BottomMenu::Undo));
    EXPECT_TRUE(table().getHistory().empty());

    play->tapHint();
    ASSERT_EQ(table().getHistory().size(), 1u);
    EXPECT_EQ(label()->textColor(), (engine::Rgba8{255, 255, 255, 255}));
    play->tapNode(menu.entry(BottomMenu::Undo));
    play->advance(0.7);
    EXPECT_TRUE(table().getHistory().empty());
    EXPECT_EQ(savedText(), TableTextWriter::tableText(table()));

    // While a new deal runs, undo is refused.
    hintMoves(2);
    scene().newGame();
    scene().undo();
    EXPECT_TRUE(table().getHistory().empty());
}

TEST_F(GameTest, TheGameMenuOffersReplayOnlyAfterAMoveAndSwitchesTheDrawMode) {
    launch();
    BottomMenu& menu = scene().bottomMenu();
    play->tapNode(menu.entry(BottomMenu::Game));
    play->advance(0.3);
    ASSERT_NE(gameMenu(), nullptr);
    EXPECT_EQ(gameMenu()->listView()->items().size(), 5u);
    // The current mode's entry is greyed but still answers; it changes nothing.
    play->tapNode(gameMenu()->listView()->itemAt(GameSubPopView::kDrawOneTag));
    play->advance(0.4);
    EXPECT_EQ(gameMenu(), nullptr);
    EXPECT_FALSE(table().isDrawThree());

    hintMoves(1);
    play->tapNode(menu.entry(BottomMenu::Game));
    play->advance(0.3);
    ASSERT_NE(gameMenu(), nullptr);
    EXPECT_EQ(gameMenu()->listView()->items().size(), 6u);
    play->tapNode(gameMenu()->listView()->itemAt(GameSubPopView::kDrawThreeTag));
    play->advance(0.4);
    EXPECT_TRUE(table().isDrawThree()) << "the running table switches at once";
    EXPECT_TRUE(engine::UserSettings::instance().getBool("pref_draw_three", false));
    EXPECT_EQ(menu.button(BottomMenu::Game)->normalPicture(), "gameRes/draw3.png");

    // During a deal the game menu does not open.
    scene().newGame();
    play->tapNode(menu.entry(BottomMenu::Game));
    play->advance(0.3);
    EXPECT_EQ(gameMenu(), nullptr);
}
