#include "BridgeSupport.h"
#include "support/ScratchDirectory.h"

#include "Autoplay.h"
#include "control/GameScene.h"
#include "engine/director/Director.h"
#include "model/STable.h"
#include "table/CardView.h"
#include "engine/ui/ListView.h"
#include "screens/CustomView.h"
#include "screens/GameSubPopView.h"
#include "screens/StatsManager.h"
#include "services/LocalInfo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

// How often text occurs in journal.
int occurrences(const std::string& journal, const std::string& text) {
    int n = 0;
    for (size_t at = journal.find(text); at != std::string::npos; at = journal.find(text, at + 1))
        ++n;
    return n;
}

// The real game scene, headless, against the recording stand-in of tools.LocalInfo.
class BridgeGameScene : public ::testing::Test {
protected:
    void SetUp() override {
        bridgetest::useRecordingDouble();
        bridgetest::answerShowAds(false);
        play = std::make_unique<Autoplay>(directory.path());
        ASSERT_TRUE(play->launch());
        ASSERT_TRUE(play->waitForTable());
    }
    void TearDown() override {
        play.reset();
        bridgetest::answerShowAds(false);
        EXPECT_FALSE(bridgetest::exceptionPending());
    }

    // Releases the win panel's button of that name, as a tap on the open panel would.
    void releaseWinButton(const char* name) {
        GameScene* scene = Autoplay::scene();
        auto* button = dynamic_cast<engine::Widget*>(Autoplay::find(scene->statsManager()->winViewContent(), name));
        ASSERT_NE(button, nullptr);
        scene->onItemAction(button, engine::TouchEventType::Ended);
    }

    testsupport::ScratchDirectory directory;
    std::unique_ptr<Autoplay> play;
};

// The game menu on screen, or null.
GameSubPopView* gameMenu() {
    return Autoplay::findKind<GameSubPopView>();
}

} // namespace

TEST_F(BridgeGameScene, StartUpSendsTheAppearanceFromTheWorkerThread) {
    // A fresh install: table background 1, card back 0, face style 0, in this order, sent by
    // the start-up worker rather than the main thread.
    const std::string journal = bridgetest::takeJournal();
    const size_t background = journal.find("logEvent(game_background_1) on ");
    const size_t back = journal.find("logEvent(card_background_0) on ");
    const size_t face = journal.find("logEvent(card_face_0) on ");
    ASSERT_NE(background, std::string::npos) << journal;
    ASSERT_NE(back, std::string::npos) << journal;
    ASSERT_NE(face, std::string::npos) << journal;
    EXPECT_LT(background, back);
    EXPECT_LT(back, face);
    EXPECT_EQ(occurrences(journal.substr(background, face - background), " on main"), 0) << journal;
    EXPECT_EQ(journal.find("logEvent(card_face_0) on main"), std::string::npos) << journal;
}

TEST_F(BridgeGameScene, EveryTenthHintAsksForAnAdvertisement) {
    bridgetest::takeJournal();
    std::string journal;
    for (int hint = 1; hint <= 20; ++hint) {
        ASSERT_TRUE(play->tapHint());
        journal += bridgetest::takeJournal();
        EXPECT_EQ(occurrences(journal, "showAds(false,false)"), hint / 10) << "after hint " << hint;
    }
    EXPECT_EQ(occurrences(journal, "logEvent(btnHint)"), 20);
}

TEST_F(BridgeGameScene, TheWinPanelWaitsForTheAdvertisementsAnswer) {
    // The Java side will answer once its advertisement has closed: nothing happens before.
    bridgetest::answerShowAds(true);
    play->tapHint();
    bridgetest::takeJournal();
    releaseWinButton("menu_new_game_win");
    EXPECT_NE(bridgetest::takeJournal().find("showAds(true,true)"), std::string::npos);
    play->advance(0.5);
    EXPECT_EQ(play->counts().started, 1) << "the new game waits for the Java side's answer";
    engine::Director::instance()->customEvents().dispatch(LocalInfo::kAdsEvent, LocalInfo::kNewGame);
    play->advance(0.5);
    EXPECT_EQ(play->counts().started, 2);
    EXPECT_EQ(play->counts().abandoned, 1);
    play->advance(3.0);

    // A Java side that shows no advertisement and will not answer (or fails): the replay
    // follows by itself. A card drawn from the stock gives the replay a move to take back (a
    // hint would not on a later deal that the hint rule cannot win).
    bridgetest::answerShowAds(false);
    const Card top = Autoplay::scene()->session().table()->getGameDeck()->getCardAt(0);
    play->tapNode(Autoplay::scene()->tableState().cardViews[top.value]);
    play->advance(0.7);
    ASSERT_FALSE(Autoplay::scene()->session().table()->getHistory().empty());
    releaseWinButton("menu_replay_game_win");
    EXPECT_NE(bridgetest::takeJournal().find("showAds(true,false)"), std::string::npos);
    play->advance(0.5);
    EXPECT_EQ(play->counts().started, 3);
    EXPECT_TRUE(Autoplay::scene()->session().table()->getHistory().empty());
}

TEST_F(BridgeGameScene, TheGameMenuAsksForAdvertisementsFromTheSecondNewGameAndOnEveryReplay) {
    GameScene* scene = Autoplay::scene();
    // Draws a card (a later deal may be one the hint rule cannot win, whose alert would cover
    // the menu), opens the game menu from the bottom menu and chooses the entry with tag; what
    // reached the Java side meanwhile.
    auto choose = [&](int tag) {
        const Card top = scene->session().table()->getGameDeck()->getCardAt(0);
        play->tapNode(scene->tableState().cardViews[top.value]);
        play->advance(0.7);
        bridgetest::takeJournal();
        play->tapNode(scene->bottomMenu().entry(BottomMenu::Game));
        play->advance(0.3);
        GameSubPopView* menu = gameMenu();
        EXPECT_NE(menu, nullptr);
        if (menu)
            play->tapNode(menu->listView()->itemAt(tag));
        play->advance(3.5);
        return bridgetest::takeJournal();
    };
    EXPECT_EQ(occurrences(choose(GameSubPopView::kNewGameTag), "showAds(false,false)"), 0) << "the first new game";
    EXPECT_EQ(occurrences(choose(GameSubPopView::kNewGameTag), "showAds(false,false)"), 1) << "the second";
    EXPECT_EQ(occurrences(choose(GameSubPopView::kReplayTag), "showAds(false,false)"), 1) << "a replay";
    EXPECT_EQ(play->counts().started, 4);
    EXPECT_EQ(play->counts().abandoned, 2) << "each unfinished game abandoned for a new one";
}

// The desktop's file dialog, opened from the appearance screen's gallery tile, leaves the game
// running: frames go on, Escape closes the screen at once, and the game closing ends the dialog.
// Runs on an X server (Xvfb under ctest), where the dialog is shown.
class BridgeGameScenePicker : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "the dialog is only shown in a desktop session (run under Xvfb)";
        bridgetest::useDesktopClass();
        play = std::make_unique<Autoplay>(directory.path() + "/data");
        ASSERT_TRUE(play->launch());
        ASSERT_TRUE(play->waitForTable());
    }
    void TearDown() override {
        bridgetest::closePicker();
        play.reset();
        bridgetest::clearJavaProperty("quillmere.picker");
        EXPECT_FALSE(bridgetest::exceptionPending());
    }
    testsupport::ScratchDirectory directory{"picker"};
    std::unique_ptr<Autoplay> play;
};

TEST_F(BridgeGameScenePicker, TheOpenDialogHoldsNeitherTheFramesNorEscape) {
    const std::string opened = directory.file("opened");
    const std::string dialog = directory.file("dialog");
    // Stays open until the test closes the picker.
    std::ofstream(dialog) << "#!/bin/sh\necho >> '" << opened << "'\nexec sleep 60\n";
    ::chmod(dialog.c_str(), 0755);
    bridgetest::setJavaProperty("quillmere.picker", dialog);

    GameScene* scene = Autoplay::scene();
    CustomView* custom = CustomView::create();
    ASSERT_NE(custom, nullptr);
    scene->addChild(custom);
    custom->show(0);
    play->advance(0.5);
    // The gallery tile: the first background tile, tag 0.
    std::function<engine::Node*(engine::Node*)> galleryTile = [&](engine::Node* node) -> engine::Node* {
        if (node->name() == CustomView::kTileNames[0] && node->tag() == 0)
            return node;
        for (engine::Node* child : node->children())
            if (engine::Node* found = galleryTile(child))
                return found;
        return nullptr;
    };
    engine::Node* tile = galleryTile(custom);
    ASSERT_NE(tile, nullptr);
    custom->onItemAction(tile, engine::TouchEventType::Ended);
    bool shown = false;
    for (int i = 0; i < 500 && !shown; ++i) {
        shown = std::ifstream(opened).good();
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(shown) << "the dialog opened";

    // The game goes on beside the open dialog, and Escape closes the screen at once.
    const uint64_t before = engine::Director::instance()->frameCount();
    play->advance(1.0);
    EXPECT_GT(engine::Director::instance()->frameCount(), before);
    scene->onKeyPressed(engine::KeyCode::Back);
    play->advance(0.6);
    EXPECT_EQ(Autoplay::findKind<CustomView>(), nullptr);
    EXPECT_FALSE(bridgetest::waitForPicker(0)) << "the dialog is still open";
    bridgetest::closePicker();
    EXPECT_TRUE(bridgetest::waitForPicker(5000)) << "closing the game ends it";
}
