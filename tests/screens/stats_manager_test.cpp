/*
 * Tests the panel shown after a won game: its count up to the result, its fades, the blinking of
 * rows that reach a best, and the two hooks it calls. The fixture loads the game scene's layout,
 * hands one of its nodes to StatsManager and records the hook calls. A test stores statistics
 * first and opens the panel second, then steps frames of a thirtieth of a second and reads texts,
 * colours and progress. The frame counts are chosen to fall just before or just after a change.
 */
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/Widget.h"
#include "model/SMove.h"
#include "model/STable.h"
#include "screens/StatsManager.h"
#include "screens_fixture.h"
#include "storage/JSONStorage.h"
#include "storage/Stats.h"
#include "support/MovePlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Node;
using engine::Rgb8;
using engine::TextWidget;
using screenstest::ScreensTest;
using testsupport::WritableDirectory;

namespace {

// The time unit of the panel's animations. At 30 frames a second, 0.2 s is 6 frames, so a fade
// over 2d takes 12; the step counts in the tests follow from this.
constexpr float kD = 0.2f;
constexpr double kFrame = 1.0 / 30.0;

// A won game: four full foundations, a score, a time and a history of moves.
std::unique_ptr<STable> wonTable(int points, int moves, int64_t time, bool drawThree = false) {
    auto table = std::make_unique<STable>();
    table->setDrawThree(drawThree);
    // Times are in milliseconds: 203000 is the game that the panel shows as 3:23.
    testplay::playWonGame(*table, moves, points, time);
    return table;
}

// Plays three more games than it wins and multiplies the bests by the games played. record(2, 640,
// 150000, 80) gives 5 games, 750000 of total time and 400 moves.
Stats record(int won, int bestPoints, int64_t bestTime, int bestMoves) {
    Stats stats;
    stats.setGamesPlayed(won + 3);
    stats.setGamesWon(won);
    stats.setBestPoints(bestPoints);
    stats.setBestTime(bestTime);
    stats.setBestMoves(bestMoves);
    // Totals that real games could have given: the statistics loader refuses a record whose
    // best game is longer than all its games together.
    stats.setTimePlayedSec(bestTime * (won + 3));
    stats.setTotalMoves(bestMoves * (won + 3));
    return stats;
}

// A missing text counts as not tinted, so an expected blink fails instead of reading through a
// null pointer.
bool tinted(const TextWidget* text) {
    return text && text->color() != Rgb8::white();
}

class StatsManagerTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ASSERT_TRUE(dir_.ok());
        engine::Widget* root = engine::LayoutLoader::load("GameScene.csb");
        ASSERT_NE(root, nullptr);
        // The size must be set before the layout pass, which then places the children for the
        // visible area of the director.
        root->setContentSize(director()->visibleSize());
        engine::LayoutPass::apply(root);
        scene_->addChild(root);
        tableArea_ = root->childByName("effectsView");
        ASSERT_NE(tableArea_, nullptr);
        // Built last, because it receives the node found above. The hooks capture this fixture,
        // which therefore has to outlive the manager.
        manager_ = std::make_unique<StatsManager>(
            tableArea_, kD, [this](float delay) { falls_.push_back(delay); }, [this] { ++opened_; });
    }

    void TearDown() override {
        // The manager goes first, while the scene that the base class set up is still in place.
        manager_.reset();
        ScreensTest::TearDown();
    }

    // The won game's values as shown: score, moves, time.
    std::vector<std::string> values() const {
        return {manager_->scoreRow().value->text(), manager_->movesRow().value->text(),
                manager_->timeRow().value->text()};
    }

    std::vector<bool> blinking() const {
        // The order here is score, time, moves, whereas values() gives score, moves, time.
        // Expected lists have to follow the right one.
        return {tinted(manager_->scoreRow().value), tinted(manager_->timeRow().value),
                tinted(manager_->movesRow().value)};
    }

    // Shows the panel for a won game after storing earlier results for its mode.
    void win(const STable& table, const Stats& before) {
        // The mode of the table selects the file, so the panel finds these results for this game.
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(JSONStorage::saveStats(before, table.isDrawThree()));
        manager_->showWinView(&table);
    }

    WritableDirectory dir_;
    Node* tableArea_ = nullptr;
    std::unique_ptr<StatsManager> manager_;
    // Gets one entry per call, so its size tells how often the cards were told to fall and each
    // entry with what delay.
    std::vector<float> falls_;
    int opened_ = 0;
};

} // namespace

TEST_F(StatsManagerTest, FindsEveryRowAndLabelsThem) {
    ASSERT_NE(manager_->winView(), nullptr);
    EXPECT_EQ(manager_->winView()->localZOrder(), 1);
    EXPECT_FALSE(manager_->winView()->isVisible());
    ASSERT_NE(manager_->bestTitleText(), nullptr);
    const StatsManager::Row rows[] = {manager_->scoreRow(), manager_->timeRow(), manager_->movesRow()};
    const char* const labels[] = {"Score", "Time", "Moves"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(rows[i].label, nullptr);
        ASSERT_NE(rows[i].value, nullptr);
        ASSERT_NE(rows[i].best, nullptr);
        EXPECT_EQ(rows[i].label->text(), labels[i]);
    }
}

TEST_F(StatsManagerTest, CountsUpFivePointsAFrameToTheResult) {
    const auto table = wonTable(640, 95, 203000);
    win(*table, record(1, 640, 203000, 95));
    struct Step {
        int frames;
        float progress;
        std::vector<std::string> shown;
    };
    // (int)(p x 640 / 100), (int)(p x 95 / 100) and the time at p %.
    const Step steps[] = {
        {0, 6, {"38", "5", "0:12"}},
        {1, 11, {"70", "10", "0:22"}},
        {9, 51, {"326", "48", "1:43"}},
        {18, 96, {"614", "91", "3:14"}},
        {19, 101, {"640", "95", "3:23"}},
        {25, 101, {"640", "95", "3:23"}},
    };
    // The frames in the table count from the opening, so only the difference from the previous
    // entry is stepped. Progress starts at 6 and gains 5 a frame, giving 6 + 9 x 5 = 51 after nine
    // frames. It ends at 101, where the exact result is shown and not 101 % of it, which would be
    // 646 points.
    int done = 0;
    for (const Step& step : steps) {
        // The class name is needed because the local array called steps hides the inherited
        // function.
        ScreensTest::steps(step.frames - done, kFrame);
        done = step.frames;
        EXPECT_FLOAT_EQ(manager_->progress(), step.progress) << "after " << step.frames << " frames";
        EXPECT_EQ(values(), step.shown) << "after " << step.frames << " frames";
    }
}

TEST_F(StatsManagerTest, FadesInOverTwoDToItsOpenOpacityThenCallsTheHook) {
    const auto table = wonTable(100, 10, 60000);
    win(*table, Stats());
    EXPECT_TRUE(manager_->winView()->isVisible());
    EXPECT_EQ(manager_->winView()->opacity(), 0);
    // Five frames are a sixth of a second, inside the fade of 0.4 s. With the eight that follow it
    // is 13 frames, or 0.43 s, just past its end.
    steps(5, kFrame);
    EXPECT_EQ(opened_, 0);
    EXPECT_GT(manager_->winView()->opacity(), 0);
    EXPECT_LT(manager_->winView()->opacity(), StatsManager::kOpenOpacity);
    steps(8, kFrame);
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(manager_->winView()->opacity(), StatsManager::kOpenOpacity);
    // One more second shows that the hook is called once per opening and not again on later
    // frames.
    steps(30, kFrame);
    EXPECT_EQ(opened_, 1);
}

TEST_F(StatsManagerTest, TheFirstWinShowsNoBestsNeverBlinksAndTheCardsFallAtOnce) {
    const auto table = wonTable(640, 95, 203000);
    // The finished game is stored before the panel opens: this is the first win.
    win(*table, record(1, 640, 203000, 95));
    EXPECT_EQ(manager_->bestTitleText()->text(), "");
    EXPECT_EQ(manager_->scoreRow().best->text(), "");
    EXPECT_EQ(manager_->timeRow().best->text(), "");
    EXPECT_EQ(manager_->movesRow().best->text(), "");
    // The count reaches its end after 19 frames, so by now the cards have been told to fall, with
    // no delay since nothing blinks.
    steps(20, kFrame);
    EXPECT_EQ(falls_, std::vector<float>{0.0f});
    // Brings the total to 22 frames, the point at which the next test sees its rows tinted. The
    // bests equal this game's values, so only the single win keeps the rows white.
    steps(3, kFrame);
    EXPECT_EQ(blinking(), (std::vector<bool>{false, false, false}));
}

TEST_F(StatsManagerTest, FromTheSecondWinTheBestsShowAndExactlyTheRowsAtABestBlink) {
    struct Case {
        Stats before;
        std::vector<bool> blinks;  // score, time, moves
        float fallDelay;
    };
    // This game: 640 points, 3:23, 95 moves.
    const Case cases[] = {
        {record(2, 640, 150000, 80), {true, false, false}, 4 * kD},
        {record(2, 900, 203000, 80), {false, true, false}, 4 * kD},
        {record(5, 900, 150000, 95), {false, false, true}, 4 * kD},
        {record(3, 640, 203000, 95), {true, true, true}, 4 * kD},
        {record(3, 900, 150000, 80), {false, false, false}, 0.0f},
    };
    // A row blinks when the stored best equals this game's value, as the finished game is already
    // in the record. In the first case 640 equals 640, but 203000 is longer than 150000 and 95 is
    // more than 80, so the score blinks alone.
    for (const Case& c : cases) {
        falls_.clear();
        // A new manager on the same panel gives each case a fresh start. The old one is destroyed
        // only after the new one has been built.
        manager_ = std::make_unique<StatsManager>(
            tableArea_, kD, [this](float delay) { falls_.push_back(delay); }, [this] { ++opened_; });
        const auto table = wonTable(640, 95, 203000);
        win(*table, c.before);
        EXPECT_EQ(manager_->bestTitleText()->text(), "Best");
        EXPECT_EQ(manager_->scoreRow().best->text(), std::to_string(c.before.getBestPoints()));
        EXPECT_EQ(manager_->movesRow().best->text(), std::to_string(c.before.getBestMoves()));
        // Into the first green tint.
        steps(19 + 3, kFrame);
        EXPECT_EQ(blinking(), c.blinks) << "best points " << c.before.getBestPoints();
        EXPECT_EQ(tinted(manager_->scoreRow().label), c.blinks[0]);
        EXPECT_EQ(tinted(manager_->scoreRow().best), c.blinks[0]);
        // One blinking row or three make no difference: the cards wait 4 x 0.2 = 0.8 s. Without a
        // best they fall at once.
        EXPECT_EQ(falls_, std::vector<float>{c.fallDelay});
        // Four blinks of 2d each, and all white again.
        steps(50, kFrame);
        // The blinks last 8 x 0.2 = 1.6 s, or 48 frames. Three had passed before the 50 just
        // stepped, so the end lies behind.
        EXPECT_EQ(blinking(), (std::vector<bool>{false, false, false}));
        manager_->hideWinView();
        steps(10, kFrame);
    }
}

TEST_F(StatsManagerTest, HidingBeforeTheEndStopsTheCountWhenTheFadeEnds) {
    const auto table = wonTable(640, 95, 203000);
    win(*table, record(2, 640, 203000, 95));
    steps(5, kFrame);
    manager_->hideWinView();
    // The panel counts as hidden from the moment of the call, although its node stays visible
    // until the fade is over.
    EXPECT_TRUE(manager_->isPanelHidden());
    const float atHide = manager_->progress();
    // The count runs on while the panel fades out over d.
    steps(3, kFrame);
    EXPECT_GT(manager_->progress(), atHide);
    EXPECT_TRUE(manager_->winView()->isVisible());
    // Eight frames since the call are 0.27 s, past the fade of 0.2 s, whereas the three before
    // were still inside it.
    steps(5, kFrame);
    EXPECT_FALSE(manager_->winView()->isVisible());
    EXPECT_TRUE(manager_->isCountStopped());
    const float atStop = manager_->progress();
    const std::vector<std::string> partial = values();
    steps(30, kFrame);
    // Leaves room for one last step after the stop but not for the 30 that a running count would
    // take.
    EXPECT_LE(manager_->progress(), atStop + StatsManager::kPercentStep);
    EXPECT_LT(manager_->progress(), 100.0f);
    EXPECT_NE(partial[0], "640");
    EXPECT_TRUE(falls_.empty());
    EXPECT_EQ(opened_, 0);

    // The next opening starts afresh.
    manager_->showWinView(table.get());
    steps(20, kFrame);
    EXPECT_EQ(values(), (std::vector<std::string>{"640", "95", "3:23"}));
    // One entry for both openings together: the interrupted count never told the cards to fall.
    EXPECT_EQ(falls_.size(), 1u);
}

TEST_F(StatsManagerTest, HidingWhileTheBestsBlinkMakesEveryTextWhiteForGood) {
    const auto table = wonTable(640, 95, 203000);
    win(*table, record(3, 640, 203000, 95));
    steps(22, kFrame);
    ASSERT_EQ(blinking(), (std::vector<bool>{true, true, true}));
    manager_->hideWinView();
    steps(8, kFrame);
    EXPECT_EQ(blinking(), (std::vector<bool>{false, false, false}));
    // Half a second is longer than one blink of 0.4 s, so a blink still running would have had
    // time to tint the texts again.
    steps(15, kFrame);
    EXPECT_EQ(blinking(), (std::vector<bool>{false, false, false}));
}

TEST_F(StatsManagerTest, PlacesTheRowsBelowThePanelAnchor) {
    manager_->centerWinViewContent(1089.5f);
    // The content sits 50 units below the given height, here at 1039.5.
    EXPECT_FLOAT_EQ(manager_->winViewContent()->positionY(), 1089.5f - 50.0f);
}

TEST_F(StatsManagerTest, ATableAreaWithoutThePanelShowsNothing) {
    const auto table = wonTable(640, 95, 203000);
    Node* bare = Node::create();
    scene_->addChild(bare);
    // The null pointer is cast so that both list elements have the same type. The two cases are no
    // area at all and an area without the panel; each call below must cope with both.
    for (Node* area : {static_cast<Node*>(nullptr), bare}) {
        StatsManager lone(area, kD, [this](float delay) { falls_.push_back(delay); }, nullptr);
        EXPECT_EQ(lone.winView(), nullptr);
        lone.showWinView(table.get());
        lone.centerWinViewContent(100.0f);
        lone.hideWinView();
        steps(30, kFrame);
        EXPECT_TRUE(falls_.empty());
    }
}
