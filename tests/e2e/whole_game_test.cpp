#include "e2e_fixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/TextWidget.h"
#include "screens/StatsManager.h"
#include "table/CardView.h"

using e2e::GameTest;

namespace {

// Plays the fresh installation's first game to its win through the hint entry and the offer.
Autoplay::Ending winByHints(Autoplay& play) {
    return play.playToWin(1000, [](int) {}, [] {}, [] {});
}

} // namespace

TEST_F(GameTest, AWholeGameByHintsIsWonAndCountedOnce) {
    // Two earlier panels were counted by the rating prompt: this win's panel is its third call.
    engine::UserSettings::instance().setInt("launch_count", 2);
    engine::UserSettings::instance().flush();
    launch();
    ASSERT_EQ(winByHints(*play), Autoplay::Ending::Won);
    EXPECT_EQ(play->counts().offers, 1) << "the finish is offered once";
    play->advance(3.0);

    EXPECT_TRUE(table().isSolved());
    EXPECT_EQ(play->counts().won, 1);
    const Stats stats = storedStats(false);
    EXPECT_EQ(stats.getGamesPlayed(), 1);
    EXPECT_EQ(stats.getGamesWon(), 1);
    EXPECT_EQ(stats.getBestPoints(), table().getPoints());
    EXPECT_FALSE(fileExists("stats.dc_draw3")) << "the game counts in its own draw mode";

    // The win panel: the result, no best column on a first win, card touches blocked.
    StatsManager& panel = *scene().statsManager();
    EXPECT_TRUE(state().winShown());
    EXPECT_TRUE(panel.winView()->isVisible());
    EXPECT_EQ(panel.scoreRow().value->text(), std::to_string(table().getPoints()));
    EXPECT_EQ(panel.movesRow().value->text(), std::to_string(table().getHistory().size()));
    EXPECT_EQ(panel.bestTitleText()->text(), "");
    EXPECT_EQ(panel.scoreRow().best->text(), "");
    EXPECT_TRUE(scene().tableState().cardViews[0]->isTouchBlocked());
    EXPECT_FALSE(scene().bottomMenu().topBarNode()->isVisible());
    EXPECT_TRUE(play->alertShown()) << "the rating prompt on the panel's third opening";

    // Undo and hint are refused on the won table; a table tap does nothing.
    const size_t moves = table().getHistory().size();
    scene().undo();
    scene().hint();
    play->tapNode(scene().effectsViewNode());
    play->advance(0.5);
    EXPECT_EQ(table().getHistory().size(), moves);
    EXPECT_FALSE(scene().bottomMenu().isShown());
}

TEST_F(GameTest, TheWinPanelLeadsToANewGameOrTheSameDealAgain) {
    launch();
    const std::string firstDeal = savedCards();
    ASSERT_EQ(winByHints(*play), Autoplay::Ending::Won);
    play->advance(3.0);
    engine::Node* content = scene().statsManager()->winViewContent();

    // Replay: the same deal from its start, cards taking touches, the table tap toggling again.
    play->tapNode(Autoplay::find(content, "menu_replay_game_win"));
    play->advance(4.0);
    EXPECT_EQ(play->counts().started, 2);
    EXPECT_FALSE(state().winShown());
    EXPECT_TRUE(table().getHistory().empty());
    EXPECT_EQ(savedCards(), firstDeal);
    EXPECT_FALSE(scene().tableState().cardViews[0]->isTouchBlocked());
    EXPECT_TRUE(scene().bottomMenu().isShown());
    play->tapNode(scene().effectsViewNode());
    play->advance(0.4);
    EXPECT_FALSE(scene().bottomMenu().isShown()) << "the table tap works again";
    EXPECT_EQ(storedStats(false).getGamesPlayed(), 1) << "a replay counts no game";

    // Won again, the panel's new game deals a fresh table; the won game is not abandoned.
    play->tapNode(scene().effectsViewNode());
    play->advance(0.4);
    ASSERT_EQ(winByHints(*play), Autoplay::Ending::Won);
    play->advance(3.0);
    EXPECT_EQ(storedStats(false).getGamesWon(), 2);
    EXPECT_NE(scene().statsManager()->bestTitleText()->text(), "") << "bests shown from the second win";
    play->tapNode(Autoplay::find(content, "menu_new_game_win"));
    play->advance(4.0);
    EXPECT_EQ(play->counts().started, 3);
    EXPECT_EQ(play->counts().abandoned, 0);
    EXPECT_TRUE(table().getHistory().empty());
    EXPECT_NE(savedCards(), firstDeal);
    EXPECT_EQ(storedStats(false).getGamesPlayed(), 2);
}
