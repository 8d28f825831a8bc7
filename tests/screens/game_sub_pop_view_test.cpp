/*
 * Opens the game's pop-up menu on a 720 x 1280 scene, touches it, and compares what it asked of a
 * recording host, in order, with an expected list. A menu is created, added to the scene, shown,
 * and then moved by stepping the virtual clock, since nothing slides without frames. The host also
 * holds the new-game count that the menu reads and writes, which decides when an advertisement is
 * asked for. The later tests cover placement, touches outside the entries, a failed load, the
 * keyboard and back-key routes, and a window resized while the menu is open.
 */
#include "engine/FileService.h"
#include "engine/base/Rgb8.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/Widget.h"
#include "screens/GameMenuHost.h"
#include "screens/GameSubPopView.h"
#include "screens/VisibleRect.h"
#include "screens_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Rgb8;
using engine::Widget;
using screenstest::ScreensTest;

namespace {

using Calls = std::vector<std::string>;

// Records what the menu asks of the game.
class RecordingHost : public GameMenuHost {
public:
    void setDrawThree(bool drawThree) override { calls.push_back(drawThree ? "drawThree" : "drawOne"); }
    void newGame() override { calls.push_back("newGame"); }
    void replay() override { calls.push_back("replay"); }
    void askForDealNumber() override { calls.push_back("deal number"); }
    void openHelp() override { calls.push_back("help"); }
    void resetFoundationStreak() override { calls.push_back("resetStreak"); }
    void requestAdvertisement() override { calls.push_back("ad"); }
    // The count is kept but not added to calls, so the expected lists hold only actions. Tests
    // check newGames on its own.
    int menuNewGameCount() const override { return newGames; }
    void setMenuNewGameCount(int count) override { newGames = count; }

    Calls calls;
    int newGames = 0;
};

class GameSubPopViewTest : public ScreensTest {
protected:
    // A menu on the scene, slid in to the bottom edge.
    GameSubPopView* open(bool drawThree, bool canReplay) {
        GameSubPopView* view = GameSubPopView::create(&host_);
        // EXPECT with an explicit return, because gtest's ASSERT macros work only in functions
        // that return void. Callers must check for null themselves.
        EXPECT_NE(view, nullptr) << "the layout files are missing or lack a node";
        if (!view)
            return nullptr;
        scene_->addChild(view);
        view->show(drawThree, canReplay);
        // Eight steps of 1/30 second make about 0.27 seconds, so the menu is at rest when it is
        // handed back. A test of the slide itself has to call show directly.
        slide();
        return view;
    }

    // Past one slide's 0.2 seconds.
    static void slide() { steps(8, 1.0 / 30.0); }

    // Compares addresses and never follows view, so it can be asked about a menu that has already
    // left the scene.
    bool onScene(const GameSubPopView* view) const {
        for (engine::Node* child : scene_->children())
            if (child == view)
                return true;
        return false;
    }

    // Uses tag as a position in the list. The two agree only while no earlier entry is left out:
    // without replay, position 3 holds tag 4. Menus opened without replay may therefore use only 0
    // to 2 here; beyond that, entryWithTag is needed.
    static Widget* entry(const GameSubPopView* view, int tag) { return view->listView()->itemAt(tag); }

    static std::string label(const Widget* entry) {
        const auto* txt = dynamic_cast<const engine::TextWidget*>(entry->childByName("txt"));
        return txt ? txt->text() : "<missing>";
    }

    // Chooses the entry with tag on a fresh menu and lets it slide away.
    Calls choose(bool canReplay, int tag) {
        // Drops the calls of earlier menus but leaves newGames alone, so the count carries over
        // from one choice to the next.
        host_.calls.clear();
        GameSubPopView* view = open(false, canReplay);
        if (!view)
            return {"<no menu>"};
        // Looked up by tag and not by position, since the list may lack the replay entry.
        tap(view->entryWithTag(tag));
        slide();
        EXPECT_FALSE(onScene(view)) << "tag " << tag;
        return host_.calls;
    }

    RecordingHost host_;
};

} // namespace

TEST_F(GameSubPopViewTest, FiveEntriesWithoutReplaySixWithIt) {
    struct Case {
        bool canReplay;
        std::vector<std::string> labels;
        std::vector<int> tags;
    };
    const Case cases[] = {
        {false, {"Draw One", "Draw Three", "New Game", "Deal Number…", "Help", "Cancel"}, {0, 1, 2, 4, 5, 6}},
        {true, {"Draw One", "Draw Three", "New Game", "Replay Deal", "Deal Number…", "Help", "Cancel"},
         {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        GameSubPopView* view = open(false, c.canReplay);
        ASSERT_NE(view, nullptr);
        // The order of items is the order of the expected labels and tags, so one index serves all
        // three.
        const std::vector<Widget*> items = view->listView()->items();
        ASSERT_EQ(items.size(), c.labels.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->name(), "item");
            EXPECT_EQ(items[i]->tag(), c.tags[i]);
            EXPECT_EQ(view->entryWithTag(c.tags[i]), items[i]);
            EXPECT_EQ(label(items[i]), c.labels[i]);
        }
        // Entries with a gap of 2 between neighbours.
        const float height = items[0]->contentSize().height;
        const float n = static_cast<float>(items.size());
        // There is one gap fewer than there are entries: six entries add 2 * 6 - 2 = 10 to their
        // heights, seven add 12.
        EXPECT_FLOAT_EQ(view->listView()->contentSize().height, height * n + 2 * n - 2);
        EXPECT_EQ(view->entryWithTag(GameSubPopView::kReplayTag) != nullptr, c.canReplay);
        // Takes this menu away before the next case opens its own on the same scene.
        view->dismiss();
    }
}

TEST_F(GameSubPopViewTest, EveryEntryDoesItsOwnThingThenTheMenuSlidesAway) {
    struct Case {
        bool canReplay;
        int tag;
        Calls calls;
    };
    const Case cases[] = {
        {false, 0, {"drawOne"}},
        {false, 1, {"drawThree"}},
        {false, 2, {"resetStreak", "newGame"}},
        {false, GameSubPopView::kDealNumberTag, {"deal number"}},
        {false, GameSubPopView::kHelpTag, {"help"}},
        {false, GameSubPopView::kCancelTag, {}},
        {true, GameSubPopView::kReplayTag, {"resetStreak", "replay", "ad"}},
        {true, GameSubPopView::kDealNumberTag, {"deal number"}},
        {true, GameSubPopView::kHelpTag, {"help"}},
        {true, GameSubPopView::kCancelTag, {}},
    };
    for (const Case& c : cases) {
        // With the count at 0 a new game asks for no advertisement, whatever case ran before.
        // Replay asks for one even so.
        host_.newGames = 0;
        EXPECT_EQ(choose(c.canReplay, c.tag), c.calls) << "replay " << c.canReplay << ", tag " << c.tag;
    }
}

TEST_F(GameSubPopViewTest, TheModeInForceIsGreyedAndStillSetsTheMode) {
    for (bool drawThree : {false, true}) {
        GameSubPopView* view = open(drawThree, false);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(entry(view, 0)->color(), drawThree ? Rgb8::white() : GameSubPopView::kCurrentModeColor);
        EXPECT_EQ(entry(view, 1)->color(), drawThree ? GameSubPopView::kCurrentModeColor : Rgb8::white());
        EXPECT_EQ(entry(view, 2)->color(), Rgb8::white());
        // The host outlives both rounds of the loop, so the first round's call must go before the
        // second is compared.
        host_.calls.clear();
        tap(entry(view, drawThree ? 1 : 0));
        EXPECT_EQ(host_.calls, Calls{drawThree ? "drawThree" : "drawOne"});
        slide();
    }
}

TEST_F(GameSubPopViewTest, NewGamesAdvertiseFromTheSecondReplaysEveryTime) {
    // New games from the menu since the last win: 0, 1, 2 before the choice.
    const Calls expected[] = {{"resetStreak", "newGame"},
                              {"resetStreak", "newGame", "ad"},
                              {"resetStreak", "newGame", "ad"}};
    host_.newGames = 0;
    for (const Calls& calls : expected)
        EXPECT_EQ(choose(false, GameSubPopView::kNewGameTag), calls);
    // Each of the three choices added one, including the first, which showed no advertisement.
    EXPECT_EQ(host_.newGames, 3);

    // A win set the count back: the next one goes without again.
    host_.newGames = 0;
    // The count goes from 0 to 1 here, which is the value the replays below must leave unchanged.
    EXPECT_EQ(choose(false, GameSubPopView::kNewGameTag), expected[0]);

    // Replays neither count nor depend on the count.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(choose(true, GameSubPopView::kReplayTag), (Calls{"resetStreak", "replay", "ad"}));
    EXPECT_EQ(host_.newGames, 1);
}

TEST_F(GameSubPopViewTest, SlidesUpToTheBottomEdgeAsWideAsTheScreen) {
    GameSubPopView* view = GameSubPopView::create(&host_);
    ASSERT_NE(view, nullptr);
    scene_->addChild(view);
    // Calls show without stepping the clock, so the start of the slide can be seen: the list lies
    // its whole unscaled height below zero.
    view->show(false, true);
    engine::ListView* list = view->listView();
    EXPECT_FLOAT_EQ(list->positionY(), -list->contentSize().height);
    EXPECT_FLOAT_EQ(list->scale(), 720.0f / list->contentSize().width);
    slide();
    EXPECT_FLOAT_EQ(list->positionY(), VisibleRect::getMinY());
    // World positions of both lower corners take in scale and anchor together, which the scale
    // alone would not prove.
    const engine::Vec2 left = list->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 right = list->convertToWorldSpace(engine::Vec2(list->contentSize().width, 0));
    EXPECT_NEAR(left.x, 0.0f, 0.01f);
    EXPECT_NEAR(right.x, 720.0f, 0.01f);
}

TEST_F(GameSubPopViewTest, OnAWideScreenTheMenuStaysLowEnoughToReachEveryEntry) {
    // Repeats the fixture's set-up for the new resolution. The scene must be made anew and stored
    // in scene_, because open adds the menu there.
    director()->reset();
    director()->setDesignResolution(engine::Size(2276, 1280), engine::ResolutionPolicy::FixedHeight);
    VisibleRect::reset();
    scene_ = engine::Scene::create();
    director()->runFirstScene(scene_);
    director()->step(0);
    GameSubPopView* view = open(false, true);
    ASSERT_NE(view, nullptr);
    const engine::ListView* list = view->listView();
    const float visibleHeight = director()->visibleSize().height;
    // Filling a width of 2276 could make the menu too tall, so its scaled height is held to a
    // share of the visible height. The 0.01 allows for float rounding.
    EXPECT_LE(list->contentSize().height * list->scale(), visibleHeight * GameSubPopView::kMostHeightShare + 0.01f);
    host_.calls.clear();
    tap(entry(view, 0));
    EXPECT_EQ(host_.calls, Calls{"drawOne"});
}

TEST_F(GameSubPopViewTest, ATouchAboveTheMenuClosesItAndDoesNothingElse) {
    GameSubPopView* view = open(false, true);
    ASSERT_NE(view, nullptr);
    // Covers the whole 720 x 1280 scene from its lower left corner, so the touch at (360, 1200)
    // lies inside it. If reached stays false, the menu kept the touch to itself.
    Widget* under = Widget::create();
    under->setContentSize(engine::Size(720, 1280));
    under->setAnchorPoint(engine::Vec2(0, 0));
    under->setTouchEnabled(true);
    bool reached = false;
    under->setTouchHandler([&](Widget*, engine::TouchEventType) { reached = true; });
    scene_->addChild(under);

    const engine::Vec2 above(360, 1200);
    press(above);
    release(above);
    slide();
    EXPECT_FALSE(onScene(view));
    EXPECT_TRUE(host_.calls.empty());
    EXPECT_FALSE(reached);
}

TEST_F(GameSubPopViewTest, APressReleasedOutsideItsEntryDoesNothingAndTheMenuStays) {
    GameSubPopView* view = open(false, true);
    ASSERT_NE(view, nullptr);
    press(middleOf(entry(view, GameSubPopView::kNewGameTag)));
    release(engine::Vec2(360, 1200));
    // Gives a slide time to finish, so a menu wrongly sent away by the release would be gone by
    // the next check.
    slide();
    EXPECT_TRUE(onScene(view));
    EXPECT_TRUE(host_.calls.empty());
    EXPECT_FLOAT_EQ(view->listView()->positionY(), 0.0f);

    // The next touch closes it.
    press(engine::Vec2(360, 1200));
    release(engine::Vec2(360, 1200));
    slide();
    EXPECT_FALSE(onScene(view));
}

TEST_F(GameSubPopViewTest, AnEntryChosenWhileTheMenuSlidesOutDoesNothing) {
    GameSubPopView* view = open(false, true);
    ASSERT_NE(view, nullptr);
    Widget* newGame = entry(view, GameSubPopView::kNewGameTag);
    tap(newGame);
    // One frame of 1/30 second is well short of the 0.2 second slide, so the menu is still on the
    // scene and both later taps fall on moving entries.
    director()->step(1.0 / 30.0);
    tap(newGame);
    tap(entry(view, GameSubPopView::kReplayTag));
    slide();
    EXPECT_EQ(host_.calls, (Calls{"resetStreak", "newGame"}));
    EXPECT_FALSE(onScene(view));
}

TEST_F(GameSubPopViewTest, WithoutItsLayoutFileNoMenuIsMade) {
    engine::FileService& files = engine::FileService::instance();
    const std::vector<std::string> saved = files.resourceDirectories();
    files.setResourceDirectories({"/nonexistent-resources/"});
    // EXPECT and not ASSERT, so that a failure still reaches the line that restores the
    // directories. The file service is shared by the whole process, and later tests need its
    // paths.
    EXPECT_EQ(GameSubPopView::create(&host_), nullptr);
    files.setResourceDirectories(saved);
    EXPECT_NE(GameSubPopView::create(&host_), nullptr);
}

TEST_F(GameSubPopViewTest, TheKeyboardsNewGameCountsAsTheMenusOwn) {
    host_.newGames = 1;
    GameSubPopView::startNewGame(&host_);
    EXPECT_EQ(host_.calls, (Calls{"resetStreak", "newGame", "ad"}));
    EXPECT_EQ(host_.newGames, 2);
    // A null host must be accepted; the test passes here simply by returning.
    GameSubPopView::startNewGame(nullptr);
}

TEST_F(GameSubPopViewTest, TheBackKeySlidesTheMenuAwayLikeCancel) {
    GameSubPopView* view = open(false, true);
    ASSERT_NE(view, nullptr);
    view->onBackKey();
    // Checked before any step: the key starts the slide and does not remove the menu at once.
    EXPECT_TRUE(onScene(view)) << "it slides, as cancel does";
    slide();
    EXPECT_FALSE(onScene(view));
    EXPECT_TRUE(host_.calls.empty());
}

TEST_F(GameSubPopViewTest, AResizedScreenKeepsTheOpenMenuOnItsBottomEdgeAsWideAsTheScreen) {
    director()->setFrameSize(engine::Size(720, 1280));
    GameSubPopView* view = open(false, true);
    ASSERT_NE(view, nullptr);
    // Square, then a tall narrow window, the second while the menu is still sliding in.
    for (const engine::Size& window : {engine::Size(1000, 1000), engine::Size(540, 1280)}) {
        SCOPED_TRACE(testing::Message() << window.width << " x " << window.height);
        if (window.width == 540)
            view->show(false, true);
        director()->setFrameSize(window);
        const engine::ListView* list = view->listView();
        const float width = director()->visibleSize().width;
        // The smaller of two scales wins: the one that fills the visible width and the one that
        // keeps the list within its share of the 1280 height.
        const float expected = std::min(width / list->contentSize().width,
                                        1280.0f * GameSubPopView::kMostHeightShare / list->contentSize().height);
        EXPECT_FLOAT_EQ(list->scale(), expected);
        // No frame has been stepped since the resize, so the menu must be moved to the edge by the
        // resize itself, even in the middle of a slide.
        EXPECT_FLOAT_EQ(list->positionY(), VisibleRect::getMinY());
        slide();
        EXPECT_FLOAT_EQ(list->positionY(), VisibleRect::getMinY()) << "no slide resumes";
        EXPECT_NEAR(middleOf(list).x, width / 2, 0.5f);
    }
    // A menu on its way out goes at once.
    view->onBackKey();
    // No step comes between the back key and this resize, so the menu's removal can only come from
    // the resize.
    director()->setFrameSize(engine::Size(720, 1280));
    EXPECT_FALSE(onScene(view));
}
