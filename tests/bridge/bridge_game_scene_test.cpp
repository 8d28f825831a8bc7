#include "BridgeSupport.h"
#include "support/ScratchDirectory.h"

#include "Autoplay.h"
#include "control/GameScene.h"
#include "engine/director/Director.h"
#include "model/STable.h"
#include "table/CardView.h"
#include "engine/ui/ListView.h"
#include "screens/GameSubPopView.h"
#include "screens/StatsManager.h"
#include "services/LocalInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
