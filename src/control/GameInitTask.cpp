#include "control/GameInitTask.h"

#include "control/AutofinishListener.h"
#include "control/CardBgSetListener.h"
#include "control/CardFaceSetListener.h"
#include "control/DrawThreeSetListener.h"
#include "control/GameBgSetListener.h"
#include "control/GameScene.h"
#include "control/LeftHandSetListener.h"
#include "engine/FileService.h"
#include "engine/director/Director.h"
#include "engine/image/Image.h"
#include "engine/nodes/DrawNode.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ImageWidget.h"
#include "screens/StatsManager.h"
#include "screens/VisibleRect.h"
#include "services/AudioManager.h"
#include "services/LocalInfo.h"
#include "services/PickedPicture.h"
#include "session/GameEvent.h"
#include "session/StartupLoader.h"
#include "storage/CustomConfig.h"
#include "table/SLayout.h"
#include "table/TableState.h"
#include "table/TableViews.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

bool startDetachedThread(pthread_t* thread, void* (*run)(void*), void* argument) {
    return pthread_create(thread, nullptr, run, argument) == 0;
}

GameInitTask::ThreadStarter g_starter = &startDetachedThread;

// The sound effects, in the order they are preloaded.
constexpr const char* kEffects[] = {"sounds/click.mp3", "sounds/click_quick.mp3", "sounds/shuffle.mp3",
                                    "sounds/collection_win.mp3", "sounds/error.mp3"};
constexpr int kScoreSounds = 10;

} // namespace

GameInitTask::GameInitTask(GameScene& scene, const Parts& parts)
    : scene(scene), parts(parts), self(std::make_shared<GameInitTask*>(this)) {}

GameInitTask::~GameInitTask() {
    // The worker writes into the scene's session; it must be done before the scene goes.
    if (workerStarted)
        pthread_join(worker, nullptr);
    *self = nullptr;
}

void GameInitTask::setThreadStarter(ThreadStarter starter) {
    g_starter = starter ? starter : &startDetachedThread;
}

void GameInitTask::execute() {
    settings = parts.settingsManager.getSettings();
    // The worker may not touch nodes: the table area's size is taken here, on the main thread.
    takeAreaSize();
    takeViewSize();

    workerStarted = g_starter(&worker, &GameInitTask::runWorker, this);
    onWorker = workerStarted;
    // Without a thread the game still starts: the same sequence, on this thread.
    if (!workerStarted)
        executeOnThread();
}

void GameInitTask::takeAreaSize() {
    if (engine::Node* area = parts.tableArea) {
        areaWidth = area->contentSize().width;
        areaHeight = area->contentSize().height;
    }
    if (engine::Node* top = parts.bottomMenu.topBarNode())
        areaHeight -= top->contentSize().height;
    menuTop = 0.0f;
    if (engine::Node* menu = parts.bottomMenu.menuNode())
        menuTop = menu->contentSize().height;
}

void GameInitTask::takeViewSize() {
    viewSize = VisibleRect::getVisibleRect().size;
    const engine::Size frame = engine::Director::instance()->frameSize();
    viewPixelsPerUnit = frame.height > 0 && viewSize.height > 0 ? frame.height / viewSize.height : 1.0;
}

void* GameInitTask::runWorker(void* task) {
    static_cast<GameInitTask*>(task)->executeOnThread();
    return nullptr;
}

void GameInitTask::executeOnThread() {
    // A picture being stored when the game was killed leaves its temporary file behind.
    PickedPicture::removeLeftoverTemporaries();
    StartupLoader::run(parts.session, settings.drawThree);
    computeLayout();
    attachWhiteboardListeners();
    // The table's background is decoded here, off the frames; the main thread uploads it.
    std::string problem;
    const std::string background = CustomConfig::getCurrentGameBg();
    if (backgroundForView(background, viewSize, viewPixelsPerUnit, workerBackground, problem)) {
        workerBackgroundFile = background;
        workerBackgroundOpaque = workerBackground.isOpaque();
    }

    for (const char* effect : kEffects)
        AudioManager::preload(effect);
    for (int n = 1; n <= kScoreSounds; ++n)
        AudioManager::preload(("sounds/score" + std::to_string(n) + ".mp3").c_str());
    AudioManager::setAudioOpen(parts.settingsManager.soundOn());

    LocalInfo::logEvent("game_background_" + std::to_string(settings.gameBackground));
    LocalInfo::logEvent("card_background_" + std::to_string(settings.cardBackground));
    LocalInfo::logEvent("card_face_" + std::to_string(settings.cardFace));

    std::weak_ptr<GameInitTask*> alive = self;
    engine::Director::instance()->scheduler().runOnMainThread([alive] {
        if (auto task = alive.lock())
            if (*task)
                (*task)->onPostExecute();
    });
}

void GameInitTask::computeLayout() {
    SLayout* geometry = &parts.layout;
    geometry->setBottomLimit(menuTop);
    geometry->initLayout(areaWidth, areaHeight);
    layout = geometry;
}

void GameInitTask::attachWhiteboardListeners() {
    gameListeners.emplace_back(new AutofinishListener(scene));
    GameEvent::addListener(gameListeners.back().get(), {GameStarted, MoveMade});
    gameListeners.emplace_back(new GameBgSetListener(*this));
    GameEvent::addListener(gameListeners.back().get(), {GameBgSet});
    gameListeners.emplace_back(new CardBgSetListener(*this));
    GameEvent::addListener(gameListeners.back().get(), {CardBgSet});
    gameListeners.emplace_back(new CardFaceSetListener(*this));
    GameEvent::addListener(gameListeners.back().get(), {CardFaceSet});
    gameListeners.emplace_back(new LeftHandSetListener(*this));
    GameEvent::addListener(gameListeners.back().get(), {LeftHandSet});
    gameListeners.emplace_back(new DrawThreeSetListener(parts.session, parts.settingsManager, parts.mover));
    GameEvent::addListener(gameListeners.back().get(), {DrawThreeSet});
}

void GameInitTask::onPostExecute() {
    scene.prepareTablePictures();
    parts.tableState.session = &parts.session;
    loadBackground();
    // The rest is made a share a frame in the next frames, under the splash, which stands
    // meanwhile: the pile spots, the menu and the first of the card views in the next, the
    // other card views in the frames after it. All in this frame, with the background's
    // upload, would make a frame of its own.
    createCardViewsLater(0);
}

void GameInitTask::createCardViewsLater(int first) {
    std::weak_ptr<GameInitTask*> alive = self;
    engine::Director::instance()->scheduler().runOnMainThread([alive, first] {
        if (auto task = alive.lock())
            if (*task)
                (*task)->createCardViewsFrom(first);
    });
}

void GameInitTask::createCardViewsFrom(int first) {
    if (first == 0) {
        decorateGameBackground();
        scene.updateMenu();
        scene.showMenu();
        parts.tableViews.createStockSpot();
    }
    parts.tableViews.createCardViews(first, kCardViewsPerFrame);
    const int next = first + kCardViewsPerFrame;
    if (next < TableState::kCardCount)
        createCardViewsLater(next);
    else
        showTable();
}

void GameInitTask::showTable() {
    parts.tableViews.placeCards();
    parts.statsManager.centerWinViewContent(layout->panelAnchorY);
    scene.unpause();
    installScoreViewUpdater();
    scene.initComplete();
    shown = true;
    if (resizeWaiting) {
        resizeWaiting = false;
        handleScreenResize();
    }
}

void GameInitTask::decorateGameBackground() {
    if (parts.spots)
        parts.tableViews.decoratePileSpots(parts.spots);
}

void GameInitTask::installScoreViewUpdater() {
    GameEvent::addListener(&scene, {MoveMade, GameStarted, GameAbandoned, GameWon, GamePaused, GameResumed});
}

void GameInitTask::loadBackground() {
    auto* picture = dynamic_cast<engine::ImageWidget*>(parts.background);
    const std::string file = CustomConfig::getCurrentGameBg();
    if (!picture || !loadScaledToView(file))
        return;
    const std::string previous = picture->pictureFile();
    if (!picture->loadPicture(file))
        return;
    // The picture shown before is kept by nothing else.
    if (!previous.empty() && previous != file)
        engine::TextureCache::instance().remove(previous);
    const engine::Size size = picture->pictureSize();
    picture->setContentSize(size);
    if (size.width <= 0 || size.height <= 0)
        return;
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    picture->setScale(std::max(visible.width / size.width, visible.height / size.height));
}

bool GameInitTask::backgroundForView(const std::string& file, const engine::Size& visible, double pixelsPerUnit,
                                     engine::Image& out, std::string& problem) {
    const std::string path = engine::FileService::instance().fullPath(file);
    engine::Image whole;
    if (path.empty() || !whole.loadFile(path)) {
        problem = path.empty() ? "missing" : whole.problem();
        return false;
    }
    const double viewWidth = std::max(1.0, visible.width * pixelsPerUnit);
    const double viewHeight = std::max(1.0, visible.height * pixelsPerUnit);
    const double cover = std::max(viewWidth / whole.width(), viewHeight / whole.height());
    // The middle of the picture is what the view shows of it (a portrait picture in a
    // landscape window shows a band across it).
    const int partWidth = std::clamp(static_cast<int>(std::ceil(viewWidth / cover - 1e-6)), 1, whole.width());
    const int partHeight = std::clamp(static_cast<int>(std::ceil(viewHeight / cover - 1e-6)), 1, whole.height());
    engine::Image part =
        whole.cropped((whole.width() - partWidth) / 2, (whole.height() - partHeight) / 2, partWidth, partHeight);
    whole = engine::Image();
    // The pictures are made for the largest phones: reduced to the pixels the view covers.
    const double reduce = std::min(1.0, cover);
    out = part.reducedTo(std::max(1, static_cast<int>(std::ceil(partWidth * reduce))),
                         std::max(1, static_cast<int>(std::ceil(partHeight * reduce))));
    return !out.empty();
}

bool GameInitTask::loadScaledToView(const std::string& file) {
    // Kept under the file's own name in place of the picture itself; its pixels go after the
    // upload, made again from the file should another renderer need them.
    const engine::Size workerView = viewSize;
    const double workerPixelsPerUnit = viewPixelsPerUnit;
    takeViewSize();
    engine::Image shown;
    std::string problem;
    // Whether every pixel is opaque, as the worker found; not looked at on this thread.
    bool opaque = false;
    if (workerBackgroundFile == file && !workerBackground.empty() && workerView == viewSize &&
        workerPixelsPerUnit == viewPixelsPerUnit) {
        shown = std::move(workerBackground);
        opaque = workerBackgroundOpaque;
    } else if (!backgroundForView(file, viewSize, viewPixelsPerUnit, shown, problem)) {
        std::fprintf(stderr, "background %s: %s, the table keeps its background\n", file.c_str(), problem.c_str());
        return false;
    }
    workerBackgroundFile.clear();
    workerBackground = engine::Image();
    engine::Texture* texture =
        engine::TextureCache::instance().addPixels(file, shown.width(), shown.height(), shown.pixels().data());
    if (!texture)
        return false;
    if (opaque)
        texture->markOpaque();
    const engine::Size visible = viewSize;
    const double pixelsPerUnit = viewPixelsPerUnit;
    texture->dropPixelsAfterUpload([file, visible, pixelsPerUnit](int& width, int& height, std::vector<unsigned char>& rgba) {
        engine::Image again;
        std::string ignored;
        if (!backgroundForView(file, visible, pixelsPerUnit, again, ignored))
            return false;
        width = again.width();
        height = again.height();
        rgba = again.pixels();
        return true;
    });
    return true;
}

void GameInitTask::handleGameBgSet() {
    loadBackground();
}

void GameInitTask::handleCardBgSet() {
    parts.tableViews.redrawCardBacks();
}

void GameInitTask::handleCardFaceSet() {
    parts.tableViews.redrawCardFaces();
}

void GameInitTask::handleScreenResize() {
    if (!shown) {
        resizeWaiting = true;
        return;
    }
    takeAreaSize();
    handleLayoutChange();
}

void GameInitTask::handleLayoutChange() {
    computeLayout();
    parts.tableViews.placeAfterLayoutChange();
    decorateGameBackground();
    parts.statsManager.centerWinViewContent(layout->panelAnchorY);
    loadBackground();
}
