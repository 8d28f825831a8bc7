#include "e2e_fixture.h"

#include "app/GameApplication.h"
#include "screens/BaseLayer.h"

using e2e::GameTest;

namespace {

// Counts the application's "onPause" and "onResume" notifications.
struct NotificationCount {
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
    clock.setTime(83'000);
    play->advance(0.55);
    EXPECT_EQ(scene().scoreBar().timeText()->text(), "1:23");

    play->application().onEnteredBackground();
    clock.setTime(125'000);
    play->advance(1.1);
    EXPECT_EQ(scene().scoreBar().timeText()->text(), "1:23") << "no refresh in the background";
    play->application().onEnteringForeground();
    play->advance(0.55);
    EXPECT_EQ(scene().scoreBar().timeText()->text(), "2:05");
}
