// The windowed game as a player meets it: the real launcher on an X server (Xvfb), played with
// the real mouse and keyboard of that server. Each test starts its own game process with its own
// data directory and reads what the game saved.

#include "desktop/DesktopGame.h"
#include "desktop/TableGeometry.h"
#include "model/Deck.h"
#include "model/STable.h"
#include "storage/JSONStorage.h"
#include "support/ScratchDirectory.h"
#include "table/SLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using desktoptest::DesktopGame;
using desktoptest::cardPixel;
using desktoptest::tableGeometry;
using desktoptest::waitUntil;

// Seconds from the table's first picture to the end of its deal (the splash, then the deal of
// the saved or new game), with a margin for a loaded machine.
constexpr int kDealMilliseconds = 3500;

// The cards of every pile, bottom card first, as text.
std::string cardsOf(const STable& table) {
    std::string text;
    for (int pile = 0; pile < SLayout::kPileCount; ++pile) {
        const Deck* deck = table.getDeck(pile);
        for (int i = deck->getCardsCount() - 1; i >= 0; --i)
            text += std::to_string(deck->getCardAt(i).value) + (deck->isCardOpen(i) ? "+" : "-") + " ";
        text += "| ";
    }
    return text;
}

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktoptest::hasDisplay())
            GTEST_SKIP() << "needs an X server (ctest runs these under Xvfb)";
        ASSERT_TRUE(scratch_.ok());
    }

    std::string data() const { return scratch_.file("data"); }

    // The table the game saved last; null while there is none.
    std::unique_ptr<STable> saved() const {
        std::ifstream in(data() + "/tbl.dc");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return std::unique_ptr<STable>(text.empty() ? nullptr : JSONStorage::tableFromText(text));
    }

    // Waits until the saved table passes test; false after timeout seconds.
    template <typename Test>
    bool waitForSaved(Test test, double timeout = 10.0) const {
        return waitUntil([&] {
            const std::unique_ptr<STable> table = saved();
            return table && test(*table);
        }, timeout);
    }

    // Starts the game and waits until its window shows a dealt table that takes the player's
    // input; false when it does not come.
    bool startPlaying(DesktopGame& game) const {
        if (!game.waitForWindow() || !waitForSaved([](const STable&) { return true; }))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kDealMilliseconds));
        return game.running();
    }

    // Clicks the stock once and waits until the saved table shows the draw.
    bool drawWithTheMouse(const DesktopGame& game) const {
        const std::unique_ptr<STable> before = saved();
        if (!before)
            return false;
        const int waste = before->getWaste()->getCardsCount();
        int x = 0, y = 0;
        cardPixel(game, *before, 12, 0, x, y);
        game.click(x, y);
        if (!waitForSaved([&](const STable& t) { return t.getWaste()->getCardsCount() == waste + 1; }))
            return false;
        // The table is saved as the card leaves: let it land before the next click, which would
        // otherwise meet the card in flight.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return true;
    }

    testsupport::ScratchDirectory scratch_{"desktop"};
};

TEST_F(DesktopWindow, OpensTitledQuillmereWithTheIconPortraitAtMostOfTheScreenHeight) {
    DesktopGame game(data(), {});
    ASSERT_TRUE(game.waitForWindow()) << game.log();
    EXPECT_EQ(game.title(), "Quillmere");
    int iconWidth = 0, iconHeight = 0;
    ASSERT_TRUE(game.iconSize(iconWidth, iconHeight));
    // The window's own icon, the small one (the desktop file names the large one).
    EXPECT_EQ(iconWidth, 128);
    EXPECT_EQ(iconHeight, 128);
    int w = 0, h = 0;
    ASSERT_TRUE(game.windowSize(w, h));
    // 85 % of the 1080 rows of the Xvfb screen, in the 720 x 1280 shape.
    EXPECT_EQ(h, 918);
    EXPECT_EQ(w, 516);
}

TEST_F(DesktopWindow, LandscapeAndAGivenSizeShapeTheWindow) {
    {
        DesktopGame game(data(), {"--landscape"});
        ASSERT_TRUE(game.waitForWindow()) << game.log();
        int w = 0, h = 0;
        ASSERT_TRUE(game.windowSize(w, h));
        EXPECT_EQ(h, 918);
        EXPECT_EQ(w, 1632);
        game.requestClose();
        EXPECT_EQ(game.waitForExit(), 0) << game.log();
    }
    DesktopGame game(data(), {"--size", "600x700"});
    ASSERT_TRUE(game.waitForWindow()) << game.log();
    int w = 0, h = 0;
    ASSERT_TRUE(game.windowSize(w, h));
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 700);
}

TEST_F(DesktopWindow, AMouseClickOnTheStockDrawsACardAndARightClickDoesNothing) {
    DesktopGame game(data(), {"--size", "540x960"});
    ASSERT_TRUE(startPlaying(game)) << game.log();
    const std::unique_ptr<STable> before = saved();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->getWaste()->getCardsCount(), 0);
    int x = 0, y = 0;
    cardPixel(game, *before, 12, 0, x, y);
    game.click(x, y, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(cardsOf(*saved()), cardsOf(*before)) << "a right click is no tap";
    ASSERT_TRUE(drawWithTheMouse(game)) << game.log();
    const std::unique_ptr<STable> after = saved();
    EXPECT_EQ(after->getGameDeck()->getCardsCount(), before->getGameDeck()->getCardsCount() - 1);
    EXPECT_EQ(after->getWaste()->getCardAt(0), before->getGameDeck()->getCardAt(0));
    EXPECT_TRUE(after->getWaste()->isCardOpen(0));
}

TEST_F(DesktopWindow, KilledAfterSomeClicksItComesBackWithTheSameTableScoreAndTime) {
    std::string cards;
    int points = 0;
    int64_t time = 0;
    size_t moves = 0;
    {
        DesktopGame game(data(), {"--size", "540x960"});
        ASSERT_TRUE(startPlaying(game)) << game.log();
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(drawWithTheMouse(game)) << "draw " << i << "\n" << game.log();
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        const std::unique_ptr<STable> last = saved();
        cards = cardsOf(*last);
        points = last->getPoints();
        time = last->getTime();
        moves = last->getHistory().size();
        game.kill();
    }
    EXPECT_EQ(moves, 3u);
    EXPECT_GT(time, 0);
    DesktopGame game(data(), {"--size", "540x960"});
    ASSERT_TRUE(startPlaying(game)) << game.log();
    // The relaunched game has not saved anything new yet: it shows what was saved.
    std::unique_ptr<STable> again = saved();
    EXPECT_EQ(cardsOf(*again), cards);
    EXPECT_EQ(again->getPoints(), points);
    EXPECT_EQ(again->getTime(), time);
    // And its clock goes on from that time: closing saves a time just beyond it.
    const auto closing = std::chrono::steady_clock::now();
    game.requestClose();
    ASSERT_EQ(game.waitForExit(), 0) << game.log();
    again = saved();
    EXPECT_EQ(cardsOf(*again), cards);
    EXPECT_EQ(again->getHistory().size(), moves);
    EXPECT_GE(again->getTime(), time);
    EXPECT_LT(again->getTime(), time + kDealMilliseconds + 3000);
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(10));
}

// A second launch on the data directory of a running game (the icon clicked twice) says so in
// one line, ends with status 0 and leaves the running game and every file of it as they were.
TEST_F(DesktopWindow, ASecondLaunchLeavesTheRunningGameAndItsFilesAlone) {
    DesktopGame first(data(), {"--size", "540x960"});
    ASSERT_TRUE(startPlaying(first)) << first.log();
    ASSERT_TRUE(drawWithTheMouse(first)) << first.log();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // Every file of the game, with its content and time of change (the launchers' shared log
    // aside).
    const auto files = [this] {
        std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> all;
        for (const auto& entry : std::filesystem::directory_iterator(data()))
            if (entry.path().filename() != "launcher.log") {
                std::ifstream in(entry.path(), std::ios::binary);
                all[entry.path().filename().string()] = {
                    std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                    entry.last_write_time()};
            }
        return all;
    };
    const auto before = files();
    {
        DesktopGame second(data(), {"--size", "540x960"});
        EXPECT_EQ(second.waitForExit(20.0), 0) << second.log();
        EXPECT_NE(second.log().find("quillmere: the game is already running with the data directory"),
                  std::string::npos)
            << second.log();
    }
    EXPECT_TRUE(files() == before) << "the second launch touched the data";
    EXPECT_TRUE(first.running());
    ASSERT_TRUE(drawWithTheMouse(first)) << "the first game plays on\n" << first.log();
    first.requestClose();
    EXPECT_EQ(first.waitForExit(), 0) << first.log();
}

// Closing the window, and the end of the session (SIGTERM), leave the game as a pause does: the
// clock that ran on after the last move is saved, and the process ends.
TEST_F(DesktopWindow, ClosingTheWindowOrEndingTheSessionSavesTheClockAndExits) {
    struct Ending {
        const char* name;
        int signal;  // 0: the window's close button
        int status;  // the virtual machine's status for SIGTERM is 128 + 15
    } endings[] = {{"close", 0, 0}, {"session end", SIGTERM, 143}};
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        DesktopGame game(data(), {"--size", "540x960"});
        ASSERT_TRUE(startPlaying(game)) << game.log();
        ASSERT_TRUE(drawWithTheMouse(game)) << game.log();
        const int64_t afterMove = saved()->getTime();
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        if (ending.signal)
            game.signal(ending.signal);
        else
            game.requestClose();
        EXPECT_EQ(game.waitForExit(10.0), ending.status) << game.log();
        EXPECT_GE(saved()->getTime(), afterMove + 1500);
    }
}

// Tall portrait, square and wide landscape: the table is laid out again at each size, every
// card lies inside the window, and the cards are drawn where that layout puts them. With
// QUILLMERE_SCREENSHOT_DIR set the three pictures are written there as window-portrait.png,
// window-square.png and window-landscape.png.
TEST_F(DesktopWindow, AtThreeWindowShapesTheWholeTableIsOnScreen) {
    DesktopGame game(data(), {"--size", "540x960"});
    ASSERT_TRUE(startPlaying(game)) << game.log();
    ASSERT_TRUE(drawWithTheMouse(game)) << game.log();
    const std::unique_ptr<STable> table = saved();
    struct Shape {
        const char* name;
        int width, height;
    } shapes[] = {{"portrait", 540, 1080}, {"square", 900, 900}, {"landscape", 1600, 900}};
    const char* outDir = std::getenv("QUILLMERE_SCREENSHOT_DIR");
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        ASSERT_TRUE(game.resize(shape.width, shape.height));
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        const std::string picture = outDir ? std::string(outDir) + "/window-" + shape.name + ".png"
                                           : scratch_.file(std::string("window-") + shape.name + ".png");
        ASSERT_TRUE(game.screenshot(picture));

        float visibleWidth = 0.0f;
        const SLayout layout = tableGeometry(game, &visibleWidth);
        ASSERT_GT(layout.cardWidth, 0.0f);
        for (int pile = 0; pile < SLayout::kPileCount; ++pile) {
            const Deck* deck = table->getDeck(pile);
            const engine::Vec2 at = layout.deckLoc[pile];
            const float lowest = at.y - (deck->getCardsCount() > 0 && STable::isInTableau(pile)
                                             ? layout.computeDeckYOffset(*deck, 0)
                                             : 0.0f);
            EXPECT_GE(at.x - layout.cardWidth / 2, 0.0f) << "pile " << pile;
            EXPECT_LE(at.x + layout.cardWidth / 2, visibleWidth) << "pile " << pile;
            EXPECT_LE(at.y + layout.cardHeight / 2, 1280.0f) << "pile " << pile;
            EXPECT_GE(lowest - layout.cardHeight / 2, 0.0f) << "pile " << pile;
        }
        // Near the lower left corner of each tableau pile's top card and of the waste's card,
        // where a face has neither label nor suit, the window is white: the cards were really
        // placed again where the layout says.
        std::unique_ptr<STable> now = saved();
        const float pixelsPerUnit = shape.height / 1280.0f;
        const int dx = static_cast<int>(layout.cardWidth * 0.36f * pixelsPerUnit);
        const int dy = static_cast<int>(layout.cardHeight * 0.42f * pixelsPerUnit);
        for (int pile = 4; pile <= 11; ++pile) {
            int x = 0, y = 0;
            cardPixel(game, *now, pile, 0, x, y);
            unsigned char rgb[3] = {};
            ASSERT_TRUE(game.pixelAt(x - dx, y + dy, rgb));
            EXPECT_TRUE(rgb[0] > 200 && rgb[1] > 200 && rgb[2] > 200)
                << "pile " << pile << " at " << x - dx << ", " << y + dy << ": " << int(rgb[0]) << " " << int(rgb[1])
                << " " << int(rgb[2]);
        }
    }
}

TEST_F(DesktopWindow, ACardDraggedAfterAResizeLandsWhereItIsDropped) {
    DesktopGame game(data(), {"--size", "540x960"});
    ASSERT_TRUE(startPlaying(game)) << game.log();
    ASSERT_TRUE(game.resize(1600, 900));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // A legal move from the waste or a tableau pile to another pile, drawing until there is one.
    for (int draws = 0; draws < 30; ++draws) {
        const std::unique_ptr<STable> table = saved();
        for (int from = 4; from <= 11; ++from) {
            const Deck* deck = table->getDeck(from);
            for (int index = 0; index < deck->getCardsCount() && deck->isCardOpen(index); ++index) {
                std::vector<int> targets;
                table->getPossibleMoveTargets(from, index, targets);
                if (targets.empty() || (from == 11 && index > 0))
                    continue;
                const int to = targets[0];
                const Card card = deck->getCardAt(index);
                int fromX = 0, fromY = 0, toX = 0, toY = 0;
                cardPixel(game, *table, from, index, fromX, fromY);
                cardPixel(game, *table, to, 0, toX, toY);
                game.drag(fromX, fromY, toX, toY);
                ASSERT_TRUE(waitForSaved([&](const STable& t) {
                    int where[2] = {-1, -1};
                    return t.findCard(card, where) && where[0] == to;
                })) << "card " << card.value << " from " << from << " to " << to << "\n"
                    << game.log();
                return;
            }
        }
        ASSERT_TRUE(drawWithTheMouse(game)) << game.log();
    }
    FAIL() << "no move came up in 30 draws";
}

TEST_F(DesktopWindow, EveryShortcutGivesItsCommandThroughTheWindow) {
    DesktopGame game(data(), {"--size", "540x960"});
    ASSERT_TRUE(startPlaying(game)) << game.log();
    const std::string dealt = cardsOf(*saved());

    game.key("space");
    ASSERT_TRUE(waitForSaved([](const STable& t) { return t.getWaste()->getCardsCount() == 1; })) << game.log();
    game.key("ctrl+z");
    ASSERT_TRUE(waitForSaved([](const STable& t) { return t.getWaste()->getCardsCount() == 0; })) << game.log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(cardsOf(*saved()), dealt);
    // The first deal is one the hint rule wins: the hint plays its move.
    game.key("h");
    ASSERT_TRUE(waitForSaved([](const STable& t) { return t.getHistory().size() == 1; })) << game.log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // A letter without its Ctrl is no shortcut.
    game.key("z");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(saved()->getHistory().size(), 1u);
    game.key("ctrl+n");
    ASSERT_TRUE(waitForSaved([&](const STable& t) { return t.getHistory().empty() && cardsOf(t) != dealt; }))
        << game.log();
}

TEST_F(DesktopWindow, ShortcutsWaitWhileTheCardsAreDealtAndUnderAPopUp) {
    DesktopGame game(data(), {"--size", "540x960"});
    ASSERT_TRUE(startPlaying(game)) << game.log();
    const std::string first = cardsOf(*saved());
    game.key("ctrl+n");
    ASSERT_TRUE(waitForSaved([&](const STable& t) { return cardsOf(t) != first; })) << game.log();
    const std::string dealt = cardsOf(*saved());
    // The new deal is flying out: the draw, the hint, another new game and the undo are refused.
    for (const char* chord : {"space", "h", "ctrl+n", "ctrl+z"})
        game.key(chord);
    std::this_thread::sleep_for(std::chrono::milliseconds(kDealMilliseconds));
    EXPECT_EQ(cardsOf(*saved()), dealt);
    EXPECT_TRUE(saved()->getHistory().empty());

    // The game menu over the table: its entry is the third of the six 120 units wide across the
    // middle of the bottom menu.
    float visibleWidth = 0.0f;
    tableGeometry(game, &visibleWidth);
    int x = 0, y = 0;
    game.designToPixel(visibleWidth / 2 - 60, 96, x, y);
    game.click(x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    game.key("space");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(saved()->getWaste()->getCardsCount(), 0) << "the menu keeps the table from the keys too";
    // Escape closes the menu, as its cancel does; then the table takes the keys again.
    game.key("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    game.key("space");
    EXPECT_TRUE(waitForSaved([](const STable& t) { return t.getWaste()->getCardsCount() == 1; })) << game.log();
}

// F1 opens the help over the table, which then keeps the table from the keys; Escape closes it.
TEST_F(DesktopWindow, F1OpensTheHelpAndEscapeClosesIt) {
    DesktopGame game(data(), {"--size", "540x960"});
    ASSERT_TRUE(startPlaying(game)) << game.log();
    game.key("F1");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    game.key("space");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(saved()->getWaste()->getCardsCount(), 0) << "the help covers the table";
    game.key("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    game.key("space");
    EXPECT_TRUE(waitForSaved([](const STable& t) { return t.getWaste()->getCardsCount() == 1; })) << game.log();
}

} // namespace
