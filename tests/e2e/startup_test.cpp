#include "e2e_fixture.h"

#include "control/AutofinishListener.h"
#include "control/DrawThreeSetListener.h"
#include "control/GameInitTask.h"
#include "engine/FileService.h"
#include "engine/render/PicturesAhead.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "model/Solver.h"
#include "table/CardView.h"

#include <chrono>
#include <thread>
#include <typeinfo>

using e2e::GameTest;

TEST_F(GameTest, AFreshInstallDealsAWinnableGameAndSavesIt) {
    launch();
    EXPECT_TRUE(play->application().wipedOnLaunch());
    EXPECT_TRUE(table().getHistory().empty());
    EXPECT_EQ(savedText(), TableTextWriter::tableText(table())) << "the deal is on disk";
    STable copy;
    copy.initFrom(table());
    EXPECT_TRUE(Solver().solve(copy, Solver::kMoveBudget));
    EXPECT_FALSE(fileExists("stats.dc"));

    // The worker ran on its own thread with the fresh install's appearance (the analytics carry
    // these: background 1, card back 0, face 0) and registered the six listeners in order
    // (the session itself counts a finished game).
    GameInitTask& task = *scene().initTask();
    EXPECT_TRUE(task.ranOnWorker());
    EXPECT_EQ(task.settingsSnapshot().gameBackground, 1);
    EXPECT_EQ(task.settingsSnapshot().cardBackground, 0);
    EXPECT_EQ(task.settingsSnapshot().cardFace, 0);
    ASSERT_EQ(task.listeners().size(), 6u);
    EXPECT_EQ(typeid(*task.listeners()[0]), typeid(AutofinishListener));
    EXPECT_EQ(typeid(*task.listeners()[5]), typeid(DrawThreeSetListener));

    // Every card lies where the table says, the splash is gone and the clock waits.
    for (int v = 0; v < TableState::kCardCount; ++v)
        ASSERT_NE(scene().tableState().cardViews[v], nullptr);
    // The splash has gone, and by the next frame its pictures too, which nothing else shows.
    EXPECT_EQ(scene().splashBgNode(), nullptr);
    play->advance(Autoplay::kFrame);
    for (const char* picture : {"gameRes/splash_bg.png", "gameRes/splash_icon.png"})
        EXPECT_EQ(engine::TextureCache::instance().find(engine::FileService::instance().fullPath(picture)), nullptr)
            << picture;
    EXPECT_TRUE(scene().session().timer().isStopped());
    EXPECT_EQ(play->counts().started, 1);
    // The splash stays 0.5 s after the table is ready, then fades for d; the worker's own
    // time before that is real time, however long a loaded machine makes it. The hold starts
    // within the frame that takes the table over, one frame before the frame after it.
    const double afterTable = play->firstStartedAtVirtual() - play->tableTakenAtVirtual();
    EXPECT_GT(play->tableTakenAtVirtual(), 0.0);
    EXPECT_GE(afterTable, 0.7 - 1.0 / 30 - 1e-6);
    EXPECT_LT(afterTable, 0.8);
}

TEST_F(GameTest, TheCardViewsAreMadeAShareAFrameUnderTheSplashAndTheTableTakesNoKeyTillAllAre) {
    play = std::make_unique<Autoplay>(runner(), dir);
    ASSERT_TRUE(play->launch());
    const auto views = [this] {
        int n = 0;
        for (const CardView* view : scene().tableState().cardViews)
            n += view ? 1 : 0;
        return n;
    };
    // The worker's table comes in real time; the frames until then make no card view.
    for (int step = 0; step < 5000 && views() == 0; ++step) {
        play->advance(Autoplay::kFrame);
        if (views() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(views(), 0) << "the table came up";
    GameInitTask& task = *scene().initTask();
    int frames = 1;
    while (!task.tableShown() && frames < 10) {
        EXPECT_LE(views(), frames * GameInitTask::kCardViewsPerFrame) << "frame " << frames;
        EXPECT_LT(views(), TableState::kCardCount) << "frame " << frames;
        // A draw, a hint or a new deal typed meanwhile changes nothing.
        const int stock = table().getGameDeck()->getCardsCount();
        for (engine::KeyCode key : {engine::KeyCode::Space, engine::KeyCode::H})
            scene().onKeyPressed(key);
        EXPECT_EQ(table().getGameDeck()->getCardsCount(), stock);
        play->advance(Autoplay::kFrame);
        ++frames;
    }
    ASSERT_TRUE(task.tableShown());
    EXPECT_EQ(frames, (TableState::kCardCount + GameInitTask::kCardViewsPerFrame - 1) / GameInitTask::kCardViewsPerFrame)
        << "frames that made card views";
    EXPECT_EQ(views(), TableState::kCardCount);
    ASSERT_TRUE(play->waitForTable());
    EXPECT_TRUE(table().getHistory().empty()) << "no key reached the table before it was shown";
}

TEST_F(GameTest, TheDialogsThatEndAGameHaveTheirPicturesDecodedASecondAfterTheDeal) {
    launch();
    struct Picture {
        const char* file;
        int width, height;
    };
    const Picture pictures[] = {
        {"gameRes/alert_panel.png", 620, 440},  // the finish offer and every alert
        {"gameRes/btn_primary.png", 300, 100},  // shown twice in the alert, decoded once
        {"gameRes/win_panel.png", 620, 600},
    };
    // Not yet while the splash's memory may still be there and the menu comes up.
    for (const Picture& p : pictures)
        EXPECT_EQ(engine::PicturesAhead::take(engine::FileService::instance().fullPath(p.file)), nullptr) << p.file;
    play->advance(GameScene::kEndPicturesDelay);
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.file);
        const std::string path = engine::FileService::instance().fullPath(p.file);
        // The cache takes the decoded picture over, as the texture's first drawing would.
        engine::Texture* decoded = engine::TextureCache::instance().addSurface("ahead:" + path, engine::PicturesAhead::take(path));
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->width(), p.width);
        EXPECT_EQ(decoded->height(), p.height);
        engine::TextureCache::instance().remove("ahead:" + path);
        EXPECT_EQ(engine::PicturesAhead::take(path), nullptr) << "decoded once";
    }
}

TEST_F(GameTest, AGameInProgressComesBackExactlyAfterARelaunch) {
    launch();
    hintMoves(6);
    const std::string before = TableTextWriter::tableText(table());
    ASSERT_EQ(table().getHistory().size(), 6u);
    relaunch();
    EXPECT_FALSE(play->application().wipedOnLaunch());
    EXPECT_EQ(TableTextWriter::tableText(table()), before) << "piles, history, score and time";
    EXPECT_EQ(scene().session().timer().getTime(), table().getTime());
    EXPECT_EQ(scene().scoreBar().movesText()->text(), "6");
}

TEST_F(GameTest, ThreadThatCannotStartStillBringsUpTheTable) {
    GameInitTask::setThreadStarter([](pthread_t*, void* (*)(void*), void*) { return false; });
    launch();
    GameInitTask::setThreadStarter(nullptr);
    EXPECT_FALSE(scene().initTask()->ranOnWorker());
    EXPECT_NE(scene().session().table(), nullptr);
    EXPECT_EQ(play->counts().started, 1);
    hintMoves(1);
    EXPECT_EQ(table().getHistory().size(), 1u);
}

TEST_F(GameTest, ADamagedSettingsFileKeepsTheGameAndStatistics) {
    launch();
    hintMoves(4);
    const std::string before = TableTextWriter::tableText(table());
    play.reset();
    Stats stats;
    stats.setGamesPlayed(12);
    ASSERT_TRUE(JSONStorage::saveStats(stats, false));
    FILE* f = std::fopen((dir + "UserSettings.json").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("{\"needClearData\": fa", f);
    std::fclose(f);

    relaunch();
    EXPECT_FALSE(play->application().wipedOnLaunch());
    EXPECT_EQ(TableTextWriter::tableText(table()), before);
    EXPECT_EQ(storedStats(false).getGamesPlayed(), 12);
}
