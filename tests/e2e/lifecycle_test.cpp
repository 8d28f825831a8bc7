/*
 * Drives the game through background and foreground, a relaunch and failed saves, and checks the
 * clock, the save file and the alerts on the way. The tests call the application's own lifecycle
 * methods and let time pass through play->advance, so that a refresh or an alert is due at a known
 * moment. Where a save is in question, tbl.dc or its whole directory is removed beforehand, so
 * that finding the file again proves a new save.
 */
#include "e2e_fixture.h"

#include "app/GameApplication.h"
#include "screens/BaseLayer.h"
#include "services/i18n/I18nManager.h"

#include <filesystem>

using e2e::GameTest;

namespace {

// Counts the application's "onPause" and "onResume" notifications.
struct NotificationCount {
    // Both observers hold this, so the object must stay where it was made, and the destructor has
    // to take them off before it goes.
    NotificationCount() {
        auto& centre = engine::Director::instance()->notifications();
        centre.addObserver(this, BaseLayer::kPauseNotification, [this](engine::Object*) { ++pauses; });
        centre.addObserver(this, BaseLayer::kResumeNotification, [this](engine::Object*) { ++resumes; });
    }
    ~NotificationCount() { engine::Director::instance()->notifications().removeAllObservers(this); }
    int pauses = 0;
    int resumes = 0;
};

} // namespace

TEST_F(GameTest, TheBackgroundSavesOnceWhenTheClockRan) {
    launch();
    NotificationCount notes;
    GameApplication& app = play->application();

    // No move yet: the stopped clock has nothing to save.
    std::remove((dir + "tbl.dc").c_str());
    app.onEnteredBackground();
    EXPECT_FALSE(fileExists("tbl.dc"));
    EXPECT_FALSE(engine::Director::instance()->isAnimating());
    app.onEnteringForeground();
    EXPECT_TRUE(engine::Director::instance()->isAnimating());
    EXPECT_EQ(notes.pauses, 1);
    EXPECT_EQ(notes.resumes, 1);

    hintMoves(2);
    ASSERT_FALSE(scene().session().timer().isPaused());
    std::remove((dir + "tbl.dc").c_str());
    app.onEnteredBackground();
    EXPECT_TRUE(fileExists("tbl.dc")) << "the running clock's time is saved";
    EXPECT_EQ(savedText(), TableTextWriter::tableText(table()));
    EXPECT_FALSE(scene().isScoreRefreshOn());

    std::remove((dir + "tbl.dc").c_str());
    // The clock already stands still from the pause before, so there is no new time to save. The
    // notification still goes out: one pause before the first move and two in a row here make the
    // 3 counted below.
    app.onEnteredBackground();
    EXPECT_FALSE(fileExists("tbl.dc")) << "a second pause in a row saves nothing";
    app.onEnteringForeground();
    EXPECT_TRUE(scene().isScoreRefreshOn());
    EXPECT_FALSE(scene().session().timer().isPaused());
    EXPECT_EQ(notes.pauses, 3);
    EXPECT_EQ(notes.resumes, 2);
}

TEST_F(GameTest, AForegroundWithoutABackgroundLeavesTheClock) {
    launch();
    ASSERT_TRUE(scene().session().timer().isStopped());
    // No pause came first, so there is no running clock to take up again and its time must stay 0.
    play->application().onEnteringForeground();
    EXPECT_TRUE(scene().session().timer().isStopped());
    EXPECT_EQ(scene().session().timer().getTime(), 0);
}

TEST_F(GameTest, TheFirstRunWipeHappensOnce) {
    launch();
    EXPECT_TRUE(play->application().wipedOnLaunch());
    hintMoves(3);
    const std::string game = savedText();
    relaunch();
    EXPECT_FALSE(play->application().wipedOnLaunch());
    EXPECT_EQ(savedText(), game);
}

TEST_F(GameTest, TheScoreBarFollowsTheClockEveryHalfSecondWhileInTheForeground) {
    launch();
    GameTimer& clock = scene().session().timer();
    // 83,000 ms are 60 + 23 seconds, shown as 1:23 once the next half-second refresh has run; the
    // 0.55 seconds reach just past it.
    clock.setTime(83'000);
    play->advance(0.55);
    EXPECT_EQ(scene().scoreBar().timeText()->text(), "1:23");

    play->application().onEnteredBackground();
    clock.setTime(125'000);
    // Long enough for two refreshes, so 1:23 staying on screen shows that they are off, although
    // the clock itself was already set to 2:05.
    play->advance(1.1);
    EXPECT_EQ(scene().scoreBar().timeText()->text(), "1:23") << "no refresh in the background";
    play->application().onEnteringForeground();
    play->advance(0.55);
    EXPECT_EQ(scene().scoreBar().timeText()->text(), "2:05");
}

TEST_F(GameTest, AGameThatCannotBeSavedSaysSoOnceAndPlaysOn) {
    launch();
    // The data directory goes away under the running game.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(play->tapHint());
    play->advance(1.0);
    ASSERT_TRUE(play->alertShown()) << "the player is told";
    screenshot("save_failed_alert");
    // The longest of its languages fits the same alert.
    for (const char* language : {"de", "pt"}) {
        // Each turn puts up one more alert and accepts one, so that one is still left for the
        // acceptance after the loop.
        i18n::I18nManager::getInstance()->setLanguage(language);
        scene().showSaveFailedAlert();
        play->advance(1.0);
        screenshot(std::string("save_failed_alert_") + language);
        ASSERT_TRUE(play->acceptOffer());
        play->advance(0.5);
    }
    i18n::I18nManager::getInstance()->setLanguage("en");
    ASSERT_TRUE(play->acceptOffer()) << "its one button, OK";
    play->advance(1.0);
    EXPECT_FALSE(play->alertShown());
    const size_t moves = table().getHistory().size();
    ASSERT_TRUE(play->tapHint());
    play->advance(1.0);
    EXPECT_EQ(table().getHistory().size(), moves + 1) << "the game plays on";
    EXPECT_FALSE(play->alertShown()) << "told once";

    // The directory is back: the next save succeeds, and a later failure is told again.
    ASSERT_TRUE(engine::FileService::makeDirectories(dir));
    // A save that succeeds makes the game ready to tell of a failure again; without this move the
    // last check would find the alert still held back.
    ASSERT_TRUE(play->tapHint());
    play->advance(1.0);
    EXPECT_FALSE(play->alertShown());
    EXPECT_TRUE(fileExists("tbl.dc"));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(play->tapHint());
    play->advance(1.0);
    EXPECT_TRUE(play->alertShown());
}
