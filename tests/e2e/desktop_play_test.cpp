// The game as a desktop player meets it in windows of every shape: long columns, clicks, and
// what the table shows while a run is dragged.

#include "e2e_fixture.h"

#include "control/BottomMenu.h"
#include "engine/input/InputDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "screens/GameSubPopView.h"
#include "screens/HelpView.h"
#include "support/TableBuilder.h"
#include "table/CardView.h"
#include "table/DropHighlight.h"
#include "table/SLayout.h"
#include "table/TableState.h"
#include "table/TableViews.h"

using e2e::GameTest;

namespace {

// Six cards face down under a run of eight, the Two of diamonds on top with its Ace home.
const std::vector<std::string> kLongColumn = {"2D", "3C", "4H", "5S", "6D", "7C", "8H", "9S",
                                              "KC", "KD", "KH", "QC", "QD", "QH"};

struct WindowShape {
    const char* name;
    int width, height;
};

class LongColumnTest : public GameTest, public ::testing::WithParamInterface<WindowShape> {
protected:
    // Puts the long column in the last tableau pile and lays the table out again.
    void dealLongColumn() {
        TableBuilder().pile(1, {"AD"}).pile(10, kLongColumn, 8).rest(12).build(table());
        scene().tableViews().placeAfterLayoutChange();
        advance(0.5);
    }

    CardView* viewOf(const std::string& name) { return scene().tableState().cardViews[card(name).value]; }

    // The lower edge of the lowest card of the last column.
    float lowestEdge() {
        const Deck& column = *table().getDeck(10);
        const float half = scene().layout()->cardHeight / 2.0f;
        float lowest = 1e9f;
        for (int i = 0; i < column.getCardsCount(); ++i)
            lowest = std::min(lowest, scene().tableState().cardViews[column.getCardAt(i).value]->positionY() - half);
        return lowest;
    }

    float menuTop() { return scene().bottomMenu().menuNode()->contentSize().height; }
};

TEST_P(LongColumnTest, StaysAboveTheBottomMenuAndItsTopCardPlays) {
    runner().close();
    ASSERT_TRUE(runner().open(GetParam().width, GetParam().height, kHeight));
    launch();
    dealLongColumn();
    screenshot(std::string("long_column_") + GetParam().name);
    EXPECT_GE(lowestEdge(), menuTop() - 1.0f) << "the playable card is inside the table area";

    // The top card is where the player sees it: a click there plays it home.
    ASSERT_TRUE(tap(viewOf("2D")->position()));
    advance(0.5);
    EXPECT_EQ(table().getDeck(1)->getCardsCount(), 2) << "the Two went home";
    // The shorter column lies exactly where the model's geometry puts it, with its own steps.
    const Deck& column = *table().getDeck(10);
    const SLayout& layout = *scene().layout();
    for (int i = 0; i < column.getCardsCount(); ++i) {
        const CardView* v = scene().tableState().cardViews[column.getCardAt(i).value];
        EXPECT_NEAR(v->positionY(), layout.deckLoc[10].y - layout.computeDeckYOffset(column, i), 1.5f) << "card " << i;
    }
    EXPECT_GE(lowestEdge(), menuTop() - 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Windows, LongColumnTest,
                         ::testing::Values(WindowShape{"landscape", 1280, 720}, WindowShape{"maximised", 1920, 1053}),
                         [](const ::testing::TestParamInfo<WindowShape>& info) { return std::string(info.param.name); });

class ClickTest : public GameTest {
protected:
    CardView* viewOf(const std::string& name) { return scene().tableState().cardViews[card(name).value]; }
    void lay(const TableBuilder& builder) {
        builder.build(table());
        scene().tableViews().placeAfterLayoutChange();
        advance(0.5);
    }
};

// A double-click on an Ace sends it home; the second click lands on the Two turned up beneath
// it, which must stay until a click of its own.
TEST_F(ClickTest, TheSecondClickOfADoubleClickDoesNotPlayTheCardTurnedUpBeneath) {
    launch();
    // A face-down card left in another column keeps the automatic finish from being offered.
    lay(TableBuilder().pile(4, {"AH", "2H"}, 1).pile(5, {"KS", "QS"}, 1).rest(12));
    const engine::Vec2 at = viewOf("AH")->position();
    ASSERT_TRUE(tap(at));
    advance(0.25);
    ASSERT_EQ(table().getDeck(0)->getCardsCount(), 1) << "the Ace went home";
    ASSERT_TRUE(tap(at)) << "the Two turned up beneath the pointer takes the click";
    advance(0.5);
    EXPECT_EQ(table().getDeck(0)->getCardsCount(), 1) << "the double-click's second click played nothing";
    EXPECT_EQ(table().getDeck(4)->getCardsCount(), 1);
    // Once the interval has passed, a click is a click again.
    ASSERT_TRUE(tap(at));
    advance(0.5);
    EXPECT_EQ(table().getDeck(0)->getCardsCount(), 2);
}

TEST_F(ClickTest, QuickClicksOnTheStockEachDraw) {
    launch();
    const int waste = table().getWaste()->getCardsCount();
    const engine::Vec2 stock = scene().layout()->deckLoc[12];
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tap(stock));
        advance(0.15);
    }
    advance(0.5);
    EXPECT_EQ(table().getWaste()->getCardsCount(), waste + 3);
}

// Redo from the keys and from its menu entry: each replays the undone move with its score; a
// move of the player's own ends it.
TEST_F(ClickTest, RedoReplaysTheUndoneMoveFromTheKeysAndTheMenu) {
    launch();
    lay(TableBuilder().pile(4, {"AH", "2H"}, 1).pile(5, {"KS", "QS"}, 1).rest(12));
    engine::InputDispatcher& keys = engine::Director::instance()->input();
    engine::KeyModifiers ctrl, ctrlShift;
    ctrl.control = ctrlShift.control = true;
    ctrlShift.shift = true;
    const BottomMenu& menu = scene().bottomMenu();
    ASSERT_FALSE(menu.entry(BottomMenu::Redo)->isEnabled()) << "nothing undone yet";

    ASSERT_TRUE(tap(viewOf("AH")->position()));
    advance(0.5);
    const int points = table().getPoints();
    ASSERT_GT(points, 0);
    struct Redo {
        const char* how;
        std::function<void()> give;
    } redos[] = {
        {"Ctrl+Y", [&] { keys.keyPressed(engine::KeyCode::Y, ctrl); }},
        {"Ctrl+Shift+Z", [&] { keys.keyPressed(engine::KeyCode::Z, ctrlShift); }},
        {"the menu entry", [&] { tap(menu.button(BottomMenu::Redo)); }},
    };
    for (const Redo& redo : redos) {
        SCOPED_TRACE(redo.how);
        keys.keyPressed(engine::KeyCode::Z, ctrl);
        advance(0.5);
        ASSERT_EQ(table().getDeck(0)->getCardsCount(), 0) << "undone";
        ASSERT_TRUE(menu.entry(BottomMenu::Redo)->isEnabled());
        redo.give();
        advance(0.5);
        EXPECT_EQ(table().getDeck(0)->getCardsCount(), 1);
        EXPECT_EQ(table().getPoints(), points);
        EXPECT_EQ(table().getDeck(4)->getOpenCardsCount(), 1) << "the Two turned up again";
        EXPECT_FALSE(menu.entry(BottomMenu::Redo)->isEnabled());
    }
    // A move of the player's own after an undo: nothing to redo any more.
    keys.keyPressed(engine::KeyCode::Z, ctrl);
    advance(0.5);
    ASSERT_TRUE(tap(scene().layout()->deckLoc[12]));
    advance(0.5);
    keys.keyPressed(engine::KeyCode::Y, ctrl);
    advance(0.5);
    EXPECT_EQ(table().getDeck(0)->getCardsCount(), 0);
    EXPECT_FALSE(menu.entry(BottomMenu::Redo)->isEnabled());
}

// The help screens on the scene.
int helpScreens() {
    int count = 0;
    for (const engine::Node* child : Autoplay::scene()->children())
        if (dynamic_cast<const HelpView*>(child))
            ++count;
    return count;
}

// F1 opens the help over the table, once however often it is pressed; the wheel scrolls its
// list, Escape closes it. The game menu's entry opens it too, and its close button closes it.
TEST_F(ClickTest, TheHelpOpensFromF1AndTheGameMenuAndEscapeClosesIt) {
    launch();
    engine::InputDispatcher& keys = engine::Director::instance()->input();
    const engine::KeyModifiers none;
    keys.keyPressed(engine::KeyCode::F1, none);
    advance(0.4);
    ASSERT_EQ(helpScreens(), 1);
    HelpView* help = Autoplay::findKind<HelpView>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(BaseView::topmostOn(&scene()), help);
    keys.keyPressed(engine::KeyCode::F1, none);
    advance(0.1);
    EXPECT_EQ(helpScreens(), 1) << "F1 under an open pop-up opens nothing more";

    engine::ListView* list = help->listView();
    ASSERT_TRUE(list->canScroll()) << "the rules, scores and keys are taller than the panel";
    EXPECT_TRUE(keys.scrolled(middleOf(list), -2));
    EXPECT_FLOAT_EQ(list->scrollOffset(), 2 * engine::ListView::kWheelStep);

    keys.keyPressed(engine::KeyCode::Back, none);
    advance(0.1);
    EXPECT_EQ(helpScreens(), 0) << "Escape closed it";

    // From the game menu, which slides away under it.
    ASSERT_TRUE(tap(scene().bottomMenu().entry(BottomMenu::Game)));
    advance(0.3);
    GameSubPopView* menu = Autoplay::findKind<GameSubPopView>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(tap(menu->entryWithTag(GameSubPopView::kHelpTag)));
    advance(0.5);
    EXPECT_EQ(Autoplay::findKind<GameSubPopView>(), nullptr);
    ASSERT_EQ(helpScreens(), 1);
    help = Autoplay::findKind<HelpView>();
    ASSERT_TRUE(tap(help->panel()->childByName("closeBtn")));
    advance(0.1);
    EXPECT_EQ(helpScreens(), 0) << "the close button closed it";
}

// While a run is dragged, the pile it would land on is framed; a pile that refuses it is not,
// and letting go takes the frame away.
TEST_F(ClickTest, ADraggedRunFramesThePileItWouldLandOn) {
    launch();
    lay(TableBuilder().pile(4, {"QH"}).pile(5, {"KS"}).pile(6, {"KH"}).pile(7, {"2C", "9D"}, 1).rest(12));
    const DropHighlight& mark = scene().tableState().dropMark;
    const SLayout& layout = *scene().layout();
    const engine::Vec2 from = viewOf("QH")->position();
    // Where the Queen's centre lies when it would land on a column.
    auto over = [&](int pile) {
        return engine::Vec2(layout.deckLoc[pile].x, layout.deckLoc[pile].y - layout.cardHeight / 3.0f);
    };
    ASSERT_TRUE(press(from));
    const engine::Vec2 steps[] = {from + engine::Vec2(0, -40), over(5)};
    for (const engine::Vec2& at : steps) {
        moveTo(at);
        step(kFrame);
    }
    EXPECT_EQ(mark.shownPile(), 5) << "the black King takes the red Queen";
    screenshot("drag_highlight");
    moveTo(over(6));
    step(kFrame);
    EXPECT_EQ(mark.shownPile(), -1) << "the red King refuses it";
    moveTo(over(5));
    step(kFrame);
    EXPECT_EQ(mark.shownPile(), 5);
    release(over(5));
    advance(0.5);
    EXPECT_EQ(mark.shownPile(), -1);
    EXPECT_EQ(table().getDeck(5)->getCardsCount(), 2) << "dropped where it was framed";
}

} // namespace
