#include "e2e_fixture.h"

#include "model/CompleteSolver.h"
#include "model/MoveInterface.h"
#include "model/SMove.h"
#include "model/Solver.h"
#include "screens/AlertView.h"
#include "screens/WidgetLookup.h"
#include "storage/JSONSerializer.h"

#include "support/TableBuilder.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

using e2e::GameTest;

namespace {

// The hint where the greedy rule cannot win any more: the complete solver's search on a worker,
// in the real scene with the virtual clock.
class HintSearchTest : public GameTest {
protected:
    // Saves table as the game to continue, so that the launch shows it: with one game already
    // played, so that the launch does not take it for a fresh installation's first game, which
    // gets a deal of its own.
    void saveGame(const STable& table) {
        Json::Value value;
        JSONSerializer::table2json(&table, value);
        ASSERT_TRUE(JSONStorage::json2file(value, dir + "tbl.dc"));
        Stats played;
        played.setGamesPlayed(1);
        Json::Value stats;
        JSONSerializer::stats2json(played, stats);
        ASSERT_TRUE(JSONStorage::json2file(stats, dir + "stats.dc"));
    }

    // Steps frames until the hint's search has answered (it runs in real time), then lets the
    // answer play out.
    void waitForSearch() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (scene().isHintSearching() && std::chrono::steady_clock::now() < giveUp) {
            play->advance(0.05);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(scene().isHintSearching()) << "the search never answered";
        play->advance(0.7);
    }

    // The message of the alert on screen, or empty.
    static std::string alertMessage() {
        AlertView* alert = Autoplay::findKind<AlertView>();
        return alert && alert->messageText() ? alert->messageText()->text() : std::string();
    }

    // The hint entry's label.
    std::string hintLabel() {
        engine::Node* label = Autoplay::find(scene().bottomMenu().button(BottomMenu::Hint), "txt");
        auto* text = dynamic_cast<engine::TextWidget*>(label);
        return text ? text->text() : std::string();
    }
};

// The greedy rule loses table (a copy of it, within its 500 moves).
bool greedyLoses(const STable& table) {
    STable copy;
    copy.initFrom(table);
    copy.clearHistory();
    return !Solver().solve(copy, Solver::kMoveBudget);
}

// A deal (by seed, draw one) with a first move after which the greedy rule loses and the
// complete solver wins: the player's move of the report. Stores the deal in table and the
// move's (from, cardIndex, to) in move.
bool findDealLostToTheGreedyRuleByOneMove(STable& table, int move[3]) {
    for (unsigned seed = 1; seed < 200; ++seed) {
        std::srand(seed);
        table.reset();
        table.init();
        if (greedyLoses(table))
            continue; // the game deals only deals the greedy rule wins
        std::vector<MoveInterface*> moves;
        table.getPossibleMoves(moves);
        bool found = false;
        for (MoveInterface* m : moves) {
            if (!found && m->getFromDeckIndex() != 12) {
                STable after;
                after.initFrom(table);
                after.play(new SMove(m->getFromDeckIndex(), m->getCardIndex(), m->getToDeckIndex()));
                // A line found within few moves tried, whatever the machine's load: the game's
                // own search then has many times the time it needs.
                CompleteSolver::Budget budget;
                budget.maxNodes = 200000;
                budget.maxMillis = 60000;
                if (greedyLoses(after) && CompleteSolver(budget).solve(after).verdict == CompleteSolver::Verdict::Won) {
                    move[0] = m->getFromDeckIndex();
                    move[1] = m->getCardIndex();
                    move[2] = m->getToDeckIndex();
                    found = true;
                }
            }
            delete m;
        }
        if (found)
            return true;
    }
    return false;
}

} // namespace

TEST_F(HintSearchTest, OnePlayerMoveIntoAFreshDealStillGetsAMove) {
    STable deal;
    int move[3] = {};
    ASSERT_TRUE(findDealLostToTheGreedyRuleByOneMove(deal, move));
    saveGame(deal);
    launch();
    play->advance(1.0);
    scene().mover().move(new SMove(move[0], move[1], move[2]));
    play->advance(0.7);
    ASSERT_EQ(table().getHistory().size(), 1u);
    ASSERT_TRUE(greedyLoses(table()));

    scene().hint();
    EXPECT_TRUE(scene().isHintSearching());
    waitForSearch();
    EXPECT_FALSE(play->alertShown()) << alertMessage();
    EXPECT_EQ(table().getHistory().size(), 2u) << "the hint played the first move of a winning line";
    EXPECT_EQ(hintLabel(), screens::localised("hint"));
}

TEST_F(HintSearchTest, AProvedLostDealGetsItsOwnAlert) {
    // Seven black tops that fit on nothing, every Ace face down beneath them, an empty stock.
    STable lost;
    TableBuilder builder;
    const char* tops[7] = {"KC", "KS", "QC", "QS", "JC", "JS", "10C"};
    std::vector<std::vector<std::string>> piles(7);
    for (int c = 0; c < 7; ++c)
        piles[c].push_back(tops[c]);
    int next = 0;
    for (const char* s : {"C", "D", "H", "S"})
        for (const char* r : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"}) {
            const std::string name = std::string(r) + s;
            if (std::find(std::begin(tops), std::end(tops), name) == std::end(tops))
                piles[next++ % 7].push_back(name);
        }
    for (int c = 0; c < 7; ++c)
        builder.pile(4 + c, piles[c], 1);
    builder.build(lost);
    saveGame(lost);
    launch();
    play->advance(1.0);

    scene().hint();
    waitForSearch();
    ASSERT_TRUE(play->alertShown());
    EXPECT_EQ(alertMessage(), screens::localised("deal_lost"));
    EXPECT_NE(alertMessage(), screens::localised("have_no_valid_path"));
    EXPECT_TRUE(table().getHistory().empty());
}

// The draw-one deal of seed 36 keeps the search busy for far longer than its budget.
TEST_F(HintSearchTest, ACancelledSearchPlaysNothing) {
    STable hard;
    std::srand(36);
    hard.reset();
    hard.init();
    ASSERT_TRUE(greedyLoses(hard));
    saveGame(hard);
    launch();
    play->advance(1.0);
    const std::string saved = savedText();

    struct Case {
        const char* name;
        std::function<void()> cancel;
    };
    const Case cases[] = {
        {"a second tap", [this] { scene().hint(); }},
        {"leaving the scene (and coming back)",
         [this] {
             scene().onExit();
             scene().onEnter();
             scene().onEntryTransitionFinished();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene().hint();
        ASSERT_TRUE(scene().isHintSearching());
        EXPECT_EQ(hintLabel(), screens::localised("hint"));
        play->advance(0.2);
        EXPECT_EQ(hintLabel(), screens::localised("hint_thinking")) << "thinking shows after 0.15 s";
        c.cancel();
        EXPECT_FALSE(scene().isHintSearching());
        EXPECT_EQ(hintLabel(), screens::localised("hint"));
        // Long enough, in real time, for a search that went on to answer.
        for (int i = 0; i < 35; ++i) {
            play->advance(0.1);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_TRUE(table().getHistory().empty());
        EXPECT_FALSE(play->alertShown()) << alertMessage();
        EXPECT_EQ(savedText(), saved);
    }

    // A new game ends the search too, and the new deal is dealt as ever.
    scene().hint();
    ASSERT_TRUE(scene().isHintSearching());
    scene().newGame();
    EXPECT_FALSE(scene().isHintSearching());
    play->advance(3.0);
    EXPECT_FALSE(play->alertShown());
    EXPECT_TRUE(table().getHistory().empty());
}
