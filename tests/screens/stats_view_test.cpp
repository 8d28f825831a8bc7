/*
 * Checks the statistics screen against the files it reads, one for each of the two game modes.
 * Most tests save records, open the screen and compare the shown values, which come in a fixed
 * order for each mode. The reset button lies at the end of a scrolling list, so tests that use it
 * scroll or drag there first, and then check that both files are gone and the values are zero. The
 * functions at the end prepare and check rendered pictures of the top and the end of the list.
 */
#include "services/i18n/I18nManager.h"
#include "engine/FileService.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/nodes/ImageNode.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextWidget.h"
#include "model/STable.h"
#include "screens/StatsView.h"
#include "screens/VisibleRect.h"
#include "full_screens.h"
#include "storage/JSONStorage.h"
#include "storage/Stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using engine::Button;
using engine::ListView;
using engine::Node;
using engine::Rect;
using engine::TextWidget;
using screenstest::ScreensTest;
using testsupport::WritableDirectory;

namespace {

using Values = std::vector<std::string>;

// In the order in which the screen numbers its values: won, lost, best score, best time, fewest
// moves, games played. Only the time has a form of its own for zero.
const Values kZeros = {"0", "0", "0", "0:00", "0", "0"};

// Asks only whether the path exists, not whether the content can be read, so a damaged statistics
// file counts as present.
bool fileExists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// A record with the given counts and best results.
Stats record(int played, int won, int bestPoints, int64_t bestTime, int bestMoves) {
    // The totals are the bests times the games played, so no best exceeds its total. record(3, 1,
    // 640, 83000, 95) gives 285 moves and a time of 249000.
    Stats stats;
    stats.setGamesPlayed(played);
    stats.setGamesWon(won);
    stats.setBestPoints(bestPoints);
    stats.setBestTime(bestTime);
    stats.setBestMoves(bestMoves);
    stats.setTotalMoves(bestMoves * played);
    stats.setTimePlayedSec(bestTime * played);
    return stats;
}

class StatsViewTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ASSERT_TRUE(dir_.ok());
    }

    // A statistics screen on the scene, opened to its full size.
    StatsView* open() { return openScreen<StatsView>(); }

    static Values shown(const StatsView* view, bool drawThree) {
        Values values;
        for (int i = 0; i < StatsView::kValueCount; ++i) {
            const TextWidget* label = view->valueText(drawThree, i);
            // A missing label becomes a visible marker, so the comparison fails with a readable
            // list instead of stopping on a null pointer.
            values.push_back(label ? label->text() : "<missing>");
        }
        return values;
    }

    static Node* item(const StatsView* view, const std::string& name) {
        return view->listView()->itemByName(name);
    }

    static std::vector<StatsView*> viewsOn(const Node* parent) { return childrenOf<StatsView>(parent); }

    // Scrolls the list to its end, where the reset button is.
    static void scrollToEnd(StatsView* view) {
        // Sets the position directly, without touches. Dragging the list there has a test of its
        // own.
        view->listView()->setScrollOffset(view->listView()->maxScrollOffset());
    }

    WritableDirectory dir_;
};

} // namespace

TEST_F(StatsViewTest, LayoutHoldsEveryNamedNodeInListOrder) {
    StatsView* view = open();
    ASSERT_NE(view, nullptr);
    Node* panel = view->panel();
    ASSERT_EQ(panel->name(), "bg");
    EXPECT_EQ(panel->parent()->parent(), view);
    Node* titleBar = panel->childByName("topbg");
    ASSERT_NE(titleBar, nullptr);
    TextWidget* title = dynamic_cast<TextWidget*>(titleBar->childByName("Text_1"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Statistics");
    EXPECT_NE(dynamic_cast<Button*>(panel->childByName("closeBtn")), nullptr);
    ASSERT_EQ(view->listView()->name(), "listview");
    EXPECT_EQ(view->listView()->parent(), panel);
    EXPECT_FALSE(view->listView()->isScrollBarEnabled());

    // Each mode is a header followed by the same rows. The names in the second block end in _0,
    // which keeps them distinct for lookups by name within the one list.
    std::vector<std::string> expectedOrder = {"drawOne"};
    for (const char* suffix : {"", "_0"}) {
        for (const char* row : StatsView::kRowNames)
            expectedOrder.push_back(std::string(row) + suffix);
        if (*suffix == '\0')
            expectedOrder.push_back("drawThree");
    }
    expectedOrder.push_back("resetBtn");
    std::vector<std::string> order;
    // Read from the list itself, so an added or misplaced entry fails even if each name can be
    // found.
    for (const engine::Widget* entry : view->listView()->items())
        order.push_back(entry->name());
    EXPECT_EQ(order, expectedOrder);

    // Covers the first block in full and samples the second, whose names and order are already
    // settled above.
    const std::vector<std::pair<std::string, std::string>> titles = {
        {"drawOne", "Draw One"}, {"won", "Won"}, {"lost", "Lost"}, {"bestScore", "Best Score"},
        {"bestTime", "Best Time"}, {"leastMoves", "Fewest Moves"}, {"gamesPlayed", "Games Played"},
        {"drawThree", "Draw Three"}, {"won_0", "Won"}, {"gamesPlayed_0", "Games Played"}};
    for (const auto& [row, text] : titles) {
        Node* entry = item(view, row);
        ASSERT_NE(entry, nullptr) << row;
        TextWidget* label = dynamic_cast<TextWidget*>(entry->childByName("title"));
        ASSERT_NE(label, nullptr) << row;
        EXPECT_EQ(label->text(), text) << row;
    }
    for (bool drawThree : {false, true})
        for (int i = 0; i < StatsView::kValueCount; ++i) {
            ASSERT_NE(view->valueText(drawThree, i), nullptr) << StatsView::kRowNames[i] << " " << drawThree;
            EXPECT_EQ(view->valueText(drawThree, i)->name(), "value_txt");
        }
    Button* reset = dynamic_cast<Button*>(item(view, "resetBtn"));
    ASSERT_NE(reset, nullptr);
    ASSERT_NE(reset->titleText(), nullptr);
    EXPECT_EQ(reset->titleText()->text(), "Reset Statistics");
}

TEST_F(StatsViewTest, WithoutFilesEveryValueIsZeroAndNothingIsWritten) {
    StatsView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(shown(view, false), kZeros);
    EXPECT_EQ(shown(view, true), kZeros);
    // Merely looking at the statistics must not create a file for either mode.
    EXPECT_FALSE(fileExists(JSONStorage::getStatsFile(false)));
    EXPECT_FALSE(fileExists(JSONStorage::getStatsFile(true)));
}

TEST_F(StatsViewTest, WonTextAddsTheTruncatedShareOnceAGameWasPlayed) {
    struct Case {
        int played, won;
        const char* text;
    };
    // The share is cut off, not rounded: 2 of 3 is 66.67 and shows 66. With no game played there
    // is nothing to divide by, so the share is left out. The last two cases need more than 32 bits
    // on the way, as 30000000 x 100 exceeds 2147483647 although the answer is only 75.
    const Case cases[] = {
        {0, 0, "0"},          {4, 0, "0(0 %)"},       {3, 1, "1(33 %)"},
        {5, 3, "3(60 %)"},    {3, 2, "2(66 %)"},      {2, 2, "2(100 %)"},
        {2147483647, 2147483647, "2147483647(100 %)"}, {40000000, 30000000, "30000000(75 %)"},
    };
    for (const Case& c : cases) {
        Stats stats;
        stats.setGamesPlayed(c.played);
        stats.setGamesWon(c.won);
        EXPECT_EQ(StatsView::wonText(stats), c.text) << c.won << " of " << c.played;
    }
}

TEST_F(StatsViewTest, EachModeShowsItsOwnFile) {
    ASSERT_TRUE(JSONStorage::saveStats(record(3, 1, 640, 83000, 95), false));
    ASSERT_TRUE(JSONStorage::saveStats(record(7, 2, 1210, 3725000, 131), true));
    StatsView* view = open();
    ASSERT_NE(view, nullptr);
    // Lost games are played minus won, 3 - 1 = 2, and 83000 ms is 1:23.
    EXPECT_EQ(shown(view, false), (Values{"1(33 %)", "2", "640", "1:23", "95", "3"}));
    // 2 of 7 is 28.57, cut to 28. 3725000 ms is 3725 s and shows as 1:02:05, so hours appear once
    // they are needed. The values differ from those of the other mode throughout, which exposes a
    // mix-up of the files.
    EXPECT_EQ(shown(view, true), (Values{"2(28 %)", "5", "1210", "1:02:05", "131", "7"}));
}

TEST_F(StatsViewTest, AnUnreadableFileReadsAsZerosForItsModeOnly) {
    // The other mode gets a good record, so the test can tell one damaged file from a failure that
    // blanks both.
    ASSERT_TRUE(JSONStorage::saveStats(record(5, 3, 700, 61000, 88), true));
    {
        FILE* f = std::fopen(JSONStorage::getStatsFile(false).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("{not json", f);
        // Closing writes out the buffered text, which has to be on disk before the screen reads
        // the file.
        std::fclose(f);
    }
    StatsView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(shown(view, false), kZeros);
    EXPECT_EQ(shown(view, true), (Values{"3(60 %)", "2", "700", "1:01", "88", "5"}));
}

TEST_F(StatsViewTest, ResetErasesBothModesAndShowsZerosAtOnce) {
    ASSERT_TRUE(JSONStorage::saveStats(record(3, 1, 640, 83000, 95), false));
    ASSERT_TRUE(JSONStorage::saveStats(record(7, 2, 1210, 3725000, 131), true));
    StatsView* view = open();
    ASSERT_NE(view, nullptr);
    Node* reset = item(view, "resetBtn");

    // At the start the button lies below the list's visible part: a tap there is clipped away.
    ASSERT_TRUE(view->listView()->canScroll());
    tap(reset);
    EXPECT_TRUE(fileExists(JSONStorage::getStatsFile(false)));

    // Scrolling moves the button, so the point to touch is worked out only after this.
    scrollToEnd(view);
    // A press that ends away from the button, and a press alone, do nothing.
    const engine::Vec2 onButton = middleOf(reset);
    ASSERT_TRUE(press(onButton));
    // Ends the touch 300 units above the point where it began, so it must not count as a press of
    // the button.
    release(engine::Vec2(onButton.x, onButton.y + 300));
    ASSERT_TRUE(press(onButton));
    EXPECT_TRUE(fileExists(JSONStorage::getStatsFile(false)));
    EXPECT_TRUE(fileExists(JSONStorage::getStatsFile(true)));
    // Completes the press begun above, on the button this time. The files were still there a
    // moment ago, so it is the release that erases them.
    release(onButton);

    EXPECT_FALSE(fileExists(JSONStorage::getStatsFile(false)));
    EXPECT_FALSE(fileExists(JSONStorage::getStatsFile(true)));
    EXPECT_EQ(shown(view, false), kZeros);
    EXPECT_EQ(shown(view, true), kZeros);
    EXPECT_EQ(viewsOn(scene_).size(), 1u) << "reset leaves the screen open";

    // Resetting again with no files left is harmless.
    tap(reset);
    EXPECT_EQ(shown(view, true), kZeros);
}

TEST_F(StatsViewTest, APlayerDragsTheListUpAndResets) {
    ASSERT_TRUE(JSONStorage::saveStats(record(3, 1, 640, 83000, 95), false));
    StatsView* view = open();
    ASSERT_NE(view, nullptr);
    ListView* list = view->listView();
    // Drag from low on the list to high up, in small steps as a finger would.
    const engine::Vec2 start = list->convertToWorldSpace(engine::Vec2(list->contentSize().width / 2, 60));
    ASSERT_TRUE(press(start));
    // Twenty moves of 35 units make 700, the point where the finger is then lifted, so the release
    // adds no jump. Moving up brings the later rows into view.
    for (int i = 1; i <= 20; ++i)
        director()->input().touchMoved(0, engine::Vec2(start.x, start.y + i * 35.0f));
    release(engine::Vec2(start.x, start.y + 700));
    EXPECT_TRUE(fileExists(JSONStorage::getStatsFile(false))) << "a drag over the rows resets nothing";
    // Must hold before the tap, because the button can be hit only when the list shows its end.
    // Half a unit is allowed for rounding.
    ASSERT_NEAR(list->scrollOffset(), list->maxScrollOffset(), 0.5f);

    tap(item(view, "resetBtn"));
    EXPECT_FALSE(fileExists(JSONStorage::getStatsFile(false)));
    EXPECT_EQ(shown(view, false), kZeros);
}

TEST_F(StatsViewTest, AGameFinishedAfterAResetRecreatesOnlyItsOwnModesFile) {
    ASSERT_TRUE(JSONStorage::saveStats(record(3, 1, 640, 83000, 95), false));
    ASSERT_TRUE(JSONStorage::saveStats(record(7, 2, 1210, 3725000, 131), true));
    StatsView* view = open();
    ASSERT_NE(view, nullptr);
    scrollToEnd(view);
    tap(item(view, "resetBtn"));

    // A draw-three game abandoned after the reset, counted the way the win panel counts it.
    STable table;
    // The table holds no won game, only a time, so it counts as played and lost.
    table.setTime(42000);
    Stats drawThree;
    // Loaded after the reset, so the counting starts from zeros and not from the seven games
    // erased above.
    JSONStorage::loadOrCreateStats(true, drawThree);
    drawThree.gameFinished(table);
    ASSERT_TRUE(JSONStorage::saveStats(drawThree, true));

    EXPECT_FALSE(fileExists(JSONStorage::getStatsFile(false)));
    EXPECT_TRUE(fileExists(JSONStorage::getStatsFile(true)));
    // The screen is already open and has to read the files again to show the new game.
    view->updateStats();
    EXPECT_EQ(shown(view, false), kZeros);
    // One game played and none won gives a share of 0 %. The 42 seconds do not become a best time,
    // since the game was not won.
    EXPECT_EQ(shown(view, true), (Values{"0(0 %)", "1", "0", "0:00", "0", "1"}));
}

// Every language's titles stay clear of the widest values, and the headers and the reset label
// fit their strips.
TEST_F(StatsViewTest, TextsFitTheirRowsInEveryLanguage) {
    for (const char* language : screenstest::kLanguages) {
        // Has to come before create(), so that the titles are built in this language.
        i18n::I18nManager::getInstance()->setLanguage(language);
        StatsView* view = StatsView::create();
        ASSERT_NE(view, nullptr);
        for (const char* suffix : {"", "_0"})
            for (int i = 0; i < StatsView::kValueCount; ++i) {
                const std::string name = std::string(StatsView::kRowNames[i]) + suffix;
                Node* row = item(view, name);
                TextWidget* title = dynamic_cast<TextWidget*>(row->childByName("title"));
                TextWidget* value = dynamic_cast<TextWidget*>(row->childByName("value_txt"));
                ASSERT_FALSE(title->text().empty()) << language << " " << name;
                // Replaces the shown value with a very wide one, as zeros would leave any title
                // enough room. Index 3 is the best time, which gets a text with days; the other
                // rows get a count with its share.
                value->setText(i == 3 ? "99:23:59:59" : "99999(100 %)");
                // Both boxes are in the coordinates of the row, so the edges compare directly. At
                // least 20 units must stay free between title and value.
                EXPECT_LE(title->boundingBox().maxX() + 20, value->boundingBox().minX())
                    << language << " " << name;
                EXPECT_GE(title->boundingBox().minX(), 16) << language << " " << name;
                EXPECT_LE(value->boundingBox().maxX(), row->contentSize().width - 16) << language << " " << name;
                // Keeps a long title from passing the width checks by growing taller than its
                // strip allows.
                EXPECT_LE(title->contentSize().height, row->contentSize().height * 0.6f) << language;
            }
        for (const char* name : {"drawOne", "drawThree"}) {
            Node* header = item(view, name);
            const Rect box = header->childByName("title")->boundingBox();
            EXPECT_LE(box.maxX(), header->contentSize().width - 16) << language << " " << name;
            EXPECT_LE(box.size.height, header->contentSize().height * 0.7f) << language << " " << name;
        }
        Button* reset = dynamic_cast<Button*>(item(view, "resetBtn"));
        // Leaves 60 units of the button's width free beside its label.
        EXPECT_LE(reset->titleText()->contentSize().width, reset->contentSize().width - 60) << language;
    }
}


namespace screenstest {

void StatsScreen::preparePicture() {
    // Uneven numbers that give each field something to show: 17 of 41 appears as 41 % and 191000
    // ms as 3:11, while the other mode shows 4 of 23 as 17 % and 6:52.
    ASSERT_TRUE(JSONStorage::saveStats(record(41, 17, 1345, 191000, 104), false));
    ASSERT_TRUE(JSONStorage::saveStats(record(23, 4, 980, 412000, 138), true));
}

void StatsScreen::checkPicture(View* view, const Frame& frame) {
    EXPECT_GT(frame.brightness(60, 639), 200) << "the panel's white card, between the rows";
}

std::string StatsScreen::turnPage(View* view) {
    // Moves to the end of the list, where checkPage() then looks for the reset label.
    view->listView()->setScrollOffset(view->listView()->maxScrollOffset());
    return "-end";
}

// The end of the list: the reset button with its red label.
void StatsScreen::checkPage(View* view, const Frame& frame) {
    TextWidget* label = dynamic_cast<Button*>(view->listView()->itemByName("resetBtn"))->titleText();
    const Rect box = label->boundingBox();
    // The box of the label is relative to its parent, so the parent converts its origin to world
    // coordinates. The test takes pixels with strong red and weak green and blue; white is high in
    // all three and is not counted.
    const int red = frame.count(label->parent()->convertToWorldSpace(box.origin), box.size, [](const unsigned char* p) {
        return p[0] > 150 && p[1] < 110 && p[2] < 110;
    });
    // Letters fill only part of their box and have soft edges, so a minimum number of red pixels
    // is asked for instead of a single point.
    EXPECT_GT(red, 200) << "the reset label shows";
}

} // namespace screenstest
