/*
 * Checks which player input and card activity the play state allows as deals, automatic finishes,
 * wins and menu slides begin and end. The first test is a table: each row lists transitions to
 * apply in order and the answers expected after the last one. The second follows the win panel,
 * whose opening call also reports whether it was accepted.
 */
#include "session/PlayState.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Each line walks a fresh state through transitions and reads every check.
TEST(PlayState, TransitionsAndWhatEachStateLetsThrough) {
    using Step = std::function<void(PlayState&)>;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Expected answers, which the rows fill by position; a flag added or moved here must be
        // added or moved in every row.
        bool taps, commands, slide, onTheirOwn, dealing, finishing;
    };
    const Step newDeal = [](PlayState& p) { p.startNewDeal(); };
    const Step deal = [](PlayState& p) { p.startDeal(); };
    const Step finish = [](PlayState& p) { p.startAutomaticFinish(); };
    const Step dealt = [](PlayState& p) { p.dealFinished(); };
    const Step tap = [](PlayState& p) { p.tableTapped(); };
    // Opens the panel before showing the win, and ignores whether the opening was accepted.
    const Step win = [](PlayState& p) {
        p.openWinPanel();
        p.showWin();
    };
    const Step slide = [](PlayState& p) { p.menuSlideStarted(); };
    const Step slid = [](PlayState& p) { p.menuSlideEnded(); };
    // For example, newDeal alone shuts out commands; deal then shuts out taps and sets onTheirOwn
    // and dealing; tap turns only commands back on.
    const Case cases[] = {
        {"fresh", {}, true, true, true, false, false, false},
        {"a new deal waits for its cards", {newDeal}, true, false, true, false, false, false},
        {"dealing", {newDeal, deal}, false, false, true, true, true, false},
        {"a tap lets commands through, the deal still runs", {newDeal, deal, tap}, false, true, true, true, true, false},
        {"dealt", {newDeal, deal, dealt}, true, true, true, false, false, false},
        {"the automatic finish is no deal", {finish}, false, true, true, true, false, true},
        {"the finish lasts until the next deal ends", {finish, win, newDeal, deal, dealt}, true, true, true, false,
         false, false},
        {"a win keeps taps away", {win}, false, true, true, false, false, false},
        {"the next deal ends the win", {win, newDeal}, true, false, true, false, false, false},
        {"one menu slide at a time", {slide}, true, true, false, false, false, false},
        {"the slide ended", {slide, slid}, true, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own state, so rows can be reordered or removed freely.
        PlayState p;
        for (const Step& step : c.steps)
            step(p);
        EXPECT_EQ(p.acceptsTableTaps(), c.taps);
        EXPECT_EQ(p.acceptsCommands(), c.commands);
        EXPECT_EQ(p.acceptsMenuSlide(), c.slide);
        EXPECT_EQ(p.cardsOnTheirOwn(), c.onTheirOwn);
        EXPECT_EQ(p.dealing(), c.dealing);
        EXPECT_EQ(p.finishing(), c.finishing);
    }
}

TEST(PlayState, TheWinPanelOpensOncePerGame) {
    PlayState p;
    EXPECT_TRUE(p.openWinPanel());
    EXPECT_TRUE(p.winMenuShown());
    EXPECT_FALSE(p.openWinPanel()) << "a second win signal for the same game";
    // Leaving the panel is enough to let it open again; no new deal is needed in between.
    p.winPanelLeft();
    EXPECT_FALSE(p.winMenuShown());
    EXPECT_TRUE(p.openWinPanel());
}
