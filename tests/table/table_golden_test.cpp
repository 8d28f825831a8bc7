#include "table/table_scene.h"

#include "engine/backends/headless/HeadlessView.h"
#include "model/SMove.h"
#include "support/DriverSceneTest.h"

#include <gtest/gtest.h>

namespace {

using tabletest::TableScene;

// Moments of play drawn by each renderer driver and compared with its golden pictures (the
// upper half of the 720 x 1280 table, where the cards are): a run in flight beside a card
// turning, a draw-three fan over older waste cards, and the falling cards of a win.
class TableGolden : public TableScene, public ::testing::WithParamInterface<engine::RenderDriver> {
protected:
    engine::RenderDriver renderDriver() const override { return GetParam(); }

    void expectTableGolden(const std::string& name) {
        golden::Picture whole = frame();
        golden::Picture upper;
        upper.width = whole.width;
        upper.height = whole.height / 2;
        upper.rgba.assign(whole.rgba.begin(), whole.rgba.begin() + static_cast<size_t>(upper.width) * upper.height * 4);
        const golden::Outcome outcome = golden::compare("table", runner().view()->driverName(), name, upper);
        EXPECT_TRUE(outcome.matches) << outcome.message;
    }
};

TEST_P(TableGolden, RunInFlight) {
    setUpTable(TableBuilder()
                   .pile(0, {"2C", "AC"})
                   .pile(4, {"9S", "10H", "JC", "5D"}, 3)
                   .pile(5, {"JS"})
                   .pile(6, {"3C", "8D"}, 1)
                   .pile(7, {"4H"})
                   .pile(11, {"10D", "7C"}));
    // The 3 of clubs onto the 4 of hearts uncovers the 8 of diamonds, which starts to turn d
    // later; meanwhile a run of two is on its way to the Jack of spades.
    mover_.move(new SMove(6, 0, 7));
    advance(0.2);
    mover_.move(new SMove(4, 1, 5));
    advance(0.1);
    expectTableGolden("run_in_flight");
}

TEST_P(TableGolden, DrawThreeFan) {
    setUpTable(TableBuilder()
                   .drawThree()
                   .pile(11, {"10D", "7C"})
                   .pile(12, {"4C", "5H", "QS", "7D", "8C"}, 0)
                   .pile(4, {"KH"})
                   .rest(4));
    mover_.move(new SMove(12, 0, 11));
    advance(0.5);
    expectTableGolden("draw_three_fan");
}

TEST_P(TableGolden, FallingCards) {
    // Every suit home, King on top.
    TableBuilder solved;
    const char* ranks[] = {"K", "Q", "J", "10", "9", "8", "7", "6", "5", "4", "3", "2", "A"};
    for (int f = 0; f < 4; ++f) {
        std::vector<std::string> pile;
        for (const char* rank : ranks)
            pile.push_back(std::string(rank) + "CDHS"[f]);
        solved.pile(f, pile);
    }
    setUpTable(solved);
    mover_.showGameWonEffect(0.0f);
    advance(1.7);
    expectTableGolden("falling_cards");
}

INSTANTIATE_TEST_SUITE_P(Drivers, TableGolden,
                         ::testing::Values(engine::RenderDriver::OpenGL, engine::RenderDriver::Software),
                         [](const ::testing::TestParamInfo<engine::RenderDriver>& info) {
                             return testsupport::driverLabel(info.param);
                         });

} // namespace
