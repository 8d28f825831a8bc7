/*
 * Takes the game from process start to its first scene, then through background and foreground.
 * The constructor only redirects the engine's directories, so the launch already works on the
 * chosen places. onLaunchFinished depends on its order: a view first, then the geometry, then the
 * wipe of stored data, and the scene last. The two background methods mirror each other and tell
 * the running game by notification.
 */
#include "app/GameApplication.h"

#include "app/AppRater.h"
#include "app/FirstRunWipe.h"
#include "control/GameScene.h"
#include "engine/FileService.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backends/PlatformView.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "model/Util.h"
#include "screens/BaseLayer.h"

#include <algorithm>
#include <cstdlib>

GameApplication::GameApplication(const Places& places) {
    engine::FileService& files = engine::FileService::instance();
    // An empty place is not passed on, since it stands for the engine's default and not for a
    // directory.
    if (!places.writableDirectory.empty())
        files.setWritableDirectory(places.writableDirectory);
    if (!places.resourceDirectories.empty())
        files.setResourceDirectories(places.resourceDirectories);
}

GameApplication::~GameApplication() {
    engine::AudioEngine::shutDown();
}

void GameApplication::initContextAttributes() {
    engine::View::setContextAttributes(engine::ContextAttributes{8, 8, 8, 8, 24, 8, 0});
}

bool GameApplication::onLaunchFinished() {
    engine::Director* director = engine::Director::instance();
    // A view set beforehand is kept, so a headless run never asks the platform for a window.
    if (!director->view()) {
        engine::View* view = engine::PlatformView::create(kViewName, static_cast<int>(kDesignWidth),
                                                          static_cast<int>(kDesignHeight));
        if (!view) {
            setLaunchFailureStatus(kNoViewStatus);
            return false;
        }
        director->setView(view);
    }
    director->setFrameRateOverlay(false);
    director->setFrameInterval(kFrameInterval);
    // Resources are made for the design size itself: a content scale of 1.
    director->setContentScaleFactor(std::min(kDesignWidth / kDesignWidth, kDesignHeight / kDesignHeight));
    director->setDesignResolution(engine::Size(kDesignWidth, kDesignHeight), engine::ResolutionPolicy::FixedHeight);

    std::srand(static_cast<unsigned>(Util::getCurrentTime()));
    // The wipe precedes the scene because the game's startup loads the saved table, which a first
    // run must find gone.
    wiped = FirstRunWipe::run();

    GameScene::setWinPanelOpened(&AppRater::app_launched);
    engine::Scene* scene = GameScene::createScene();
    if (!scene)
        return false;
    director->runFirstScene(scene);
    return true;
}

void GameApplication::onEnteredBackground() {
    engine::Director* director = engine::Director::instance();
    director->stopDrawing();
    engine::AudioEngine::instance()->pauseAll();
    director->notifications().post(BaseLayer::kPauseNotification);
}

void GameApplication::onEnteringForeground() {
    engine::Director* director = engine::Director::instance();
    director->startDrawing();
    engine::AudioEngine::instance()->resumeAll();
    director->notifications().post(BaseLayer::kResumeNotification);
}
