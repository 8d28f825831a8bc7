// The game as a desktop player meets it in windows of every shape: long columns, clicks, and
// what the table shows while a run is dragged.

#include "e2e_fixture.h"

#include "control/BottomMenu.h"
#include "support/TableBuilder.h"
#include "table/CardView.h"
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

} // namespace
