#include "control/GameScene.h"

#include "control/GameInitTask.h"
#include "control/KeyShortcuts.h"
#include "engine/actions/CallBack.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/nodes/DrawNode.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/settings/UserSettings.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutPass.h"
#include "model/STable.h"
#include "screens/AlertView.h"
#include "screens/BaseView.h"
#include "screens/GameSubPopView.h"
#include "screens/SettingView.h"
#include "screens/StatsManager.h"
#include "screens/StatsView.h"
#include "screens/WidgetLookup.h"
#include "services/AudioManager.h"
#include "services/LocalInfo.h"
#include "session/GameEvent.h"
#include "storage/CustomConfig.h"
#include "table/CardView.h"
#include "table/TableViews.h"


namespace {

GameScene* g_scene = nullptr;

std::function<void()>& winPanelOpened() {
    static std::function<void()> hook;
    return hook;
}

constexpr const char* kScoreRefreshKey = "scoreRefresh";

} // namespace

// Every widget name the scene routes, with its command: the table area, the five menu entries
// and their buttons, and the win panel's two buttons.
const GameScene::Route GameScene::kRoutes[] = {
    {"effectsView", &GameScene::onTableTap},
    {"menu_stats_btn", &GameScene::openStats},
    {"menu_stats", &GameScene::openStats},
    {"menu_settings_btn", &GameScene::openSettings},
    {"menu_settings", &GameScene::openSettings},
    {"menu_game_btn", &GameScene::openGameMenu},
    {"menu_game", &GameScene::openGameMenu},
    {"menu_hint_btn", &GameScene::onHintEntry},
    {"menu_hint", &GameScene::onHintEntry},
    {"menu_undo_btn", &GameScene::onUndoEntry},
    {"menu_undo", &GameScene::onUndoEntry},
    {"menu_new_game_win", &GameScene::onWinNewGame},
    {"menu_replay_game_win", &GameScene::onWinReplay},
};

GameScene* GameScene::getInstance() {
    return g_scene;
}

engine::Scene* GameScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    GameScene* layer = scene ? create() : nullptr;
    if (!layer)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

GameScene* GameScene::create() {
    return engine::createInitialised<GameScene>();
}

GameScene::GameScene() = default;

GameScene::~GameScene() {
    // The start-up task goes first: deleting it waits for a worker still running, which may
    // yet register the seven listeners. Then the game's listeners (the task's seven, the card
    // views, this scene) go with the scene.
    delete startup;
    GameEvent::destroy();
    delete views;
    delete cardMover;
    delete winPanel;
    CustomConfig::setSettingsManager(nullptr);
    if (g_scene == this)
        g_scene = nullptr;
}

// ----- building and life cycle -----

void GameScene::loadUI() {
    g_scene = this;
    CustomConfig::setSettingsManager(&settingsReader);
    engine::Widget* root = engine::LayoutLoader::load(kLayoutFile);
    if (root) {
        root->setContentSize(engine::Director::instance()->visibleSize());
        engine::LayoutPass::apply(root);
        addChild(root);
        attachLayout(root);
        layoutRoot = root;
    }

    cardMover = new Mover(cards, *this);
    cards.layout = &geometry;
    cards.animDuration = GameInitTask::kAnimDuration;
    cards.effectsView = effectsView;
    cards.scene = this;
    cards.mover = cardMover;
    cards.host = this;
    cards.playEffect = &AudioManager::playEffect;
    views = new TableViews(cards);
    winPanel = new StatsManager(
        effectsView, GameInitTask::kAnimDuration, [this](float delay) { cardMover->showGameWonEffect(delay); },
        [] {
            if (winPanelOpened())
                winPanelOpened()();
        });
    startup = new GameInitTask(*this);
    startup->execute();
    updateDraw3();
}

void GameScene::attachLayout(engine::Widget* root) {
    const engine::Widget::TouchHandler handler = [this](engine::Widget* sender, engine::TouchEventType type) {
        onItemAction(sender, type);
    };
    splashBg = root->childByName("splash_bg");
    splashIcon = root->childByName("splash_icon");
    background = dynamic_cast<engine::Widget*>(root->childByName("background"));
    if (auto* picture = dynamic_cast<engine::ImageWidget*>(background))
        picture->setAdaptToPicture(false);
    effectsView = dynamic_cast<engine::Widget*>(root->childByName("effectsView"));
    if (effectsView) {
        spots = engine::DrawNode::create();
        spots->setLineWidth(2);
        effectsView->addChild(spots);
        effectsView->setTouchHandler(handler);
    }
    menu.attach(root, handler);
    score.attach(menu.topBarNode());

    winView = effectsView ? effectsView->childByName("winView") : nullptr;
    winViewContent = winView ? winView->childByName("winViewContent") : nullptr;
    const std::pair<const char*, const char*> winButtons[] = {{"menu_new_game_win", "menu_new"},
                                                              {"menu_replay_game_win", "menu_replay"}};
    for (const auto& [name, label] : winButtons) {
        if (engine::Button* button = screens::buttonNamed(winViewContent, name)) {
            button->setTouchHandler(handler);
            screens::setTextOf(button, "txt", screens::localised(label));
        }
    }
}

void GameScene::onEntryTransitionFinished() {
    BaseLayer::onEntryTransitionFinished();
    adsListener = engine::Director::instance()->customEvents().addListener(
        LocalInfo::kAdsEvent, [this](engine::CustomEvent& event) { onAdsEvent(event.text()); }, this);
    scoreRefreshOn = true;
    schedule([this](float dt) { updateScore(dt); }, kScoreRefreshInterval, kScoreRefreshKey);
}

void GameScene::onExit() {
    engine::Director::instance()->customEvents().removeListener(adsListener);
    adsListener = 0;
    BaseLayer::onExit();
}

void GameScene::onPause(engine::Object*) {
    game.pause();
    GameEvent::post(GamePaused);
    LocalInfo::setBannerAdsVisible(false);
}

void GameScene::onResume(engine::Object*) {
    unpause();
}

void GameScene::onEventReceived(SEvent event) {
    switch (event) {
    case GamePaused:
        scoreRefreshOn = false;
        break;
    case GameResumed:
        scoreRefreshOn = true;
        break;
    case MoveMade:
    case GameStarted:
    case GameAbandoned:
    case GameWon:
        if (scoreRefreshOn)
            updateScore();
        break;
    default:
        break;
    }
}

// ----- commands -----

void GameScene::newGame() {
    if (!game.newGame())
        return;
    hideMenu(false);
    dealAnimated();
}

void GameScene::replay() {
    if (!game.replay())
        return;
    hideMenu(false);
    dealAnimated();
}

void GameScene::resetAndDeal() {
    game.timer().stop();
    game.timer().setTime(0);
    dealAnimated();
}

void GameScene::dealAnimated() {
    Mover::moveToFoundationCount = 0;
    AudioManager::playEffect("sounds/shuffle.mp3");
    state().dealing = true;
    menu.setTopBarVisible(true);
    cardMover->collectCards();
}

void GameScene::onDealFinished() {
    game.dealFinished();
    showMenu();
}

void GameScene::undo() {
    if (!game.acceptsUndo())
        return;
    Mover::moveToFoundationCount = 0;
    cardMover->undo();
    updateMenu();
}

void GameScene::hint() {
    HintDecision decision = game.decideHint();
    switch (decision.kind) {
    case HintDecision::Kind::Refused:
        return;
    case HintDecision::Kind::NoPath:
        showNoPathAlert();
        return;
    case HintDecision::Kind::Play:
        cardMover->move(decision.move);
        updateMenu();
        if (game.countHintForAdvertisement())
            LocalInfo::showAds();
        return;
    }
}

void GameScene::showNoPathAlert() {
    LocalInfo::vibrate();
    AlertView* alert = AlertView::create();
    if (!alert)
        return;
    alert->setPositiveButton(screens::localised("menu_new"), [this](engine::Object*) {
        LocalInfo::logEvent("hintsNewGame");
        Mover::moveToFoundationCount = 0;
        newGame();
        LocalInfo::showAds();
    });
    alert->setNegativeButton(screens::localised("cancel"), AlertView::Callback());
    alert->show(screens::localised("have_no_valid_path"), screens::localised("completeTitle"));
}

void GameScene::autofinish() {
    if (!game.acceptsAutofinish())
        return;
    hideMenu(true);
    cardMover->animateAutoFinish();
    game.finishedByItself();
    GameEvent::post(GameWon);
    state().dealing = true;
}

void GameScene::showAutofinishMenu() {
    Mover::moveToFoundationCount = 0;
    AlertView* alert = AlertView::create();
    if (!alert)
        return;
    alert->setPositiveButton(screens::localised("sure"), [this](engine::Object*) { autofinish(); });
    alert->setNegativeButton(screens::localised("cancel"), AlertView::Callback());
    alert->showOne(screens::localised("completeTips"), screens::localised("completeTitle"));
}

void GameScene::showWinMenu() {
    PlayState& play = state();
    if (play.winMenuShown)
        return;
    play.winMenuShown = true;
    newGamesFromMenu = 0;
    LocalInfo::setBannerAdsVisible(false);
    hideMenu(true);
    AudioManager::playEffect("sounds/collection_win.mp3");
    menu.setTopBarVisible(false);
    play.winShown = true;
    winPanel->showWinView(game.table());
}

void GameScene::hideWinView() {
    winPanel->hideWinView();
}

void GameScene::setDrawThree(bool on) {
    if (settingsReader.getSettings().drawThree == on)
        return;
    engine::UserSettings& stored = engine::UserSettings::instance();
    stored.setBool(SettingsManager::kDrawThree, on);
    stored.flush();
    updateDraw3();
    GameEvent::post(DrawThreeSet);
}

void GameScene::resetFoundationStreak() {
    Mover::moveToFoundationCount = 0;
}

void GameScene::requestAdvertisement() {
    LocalInfo::showAds();
}

void GameScene::setWinPanelOpened(const std::function<void()>& hook) {
    winPanelOpened() = hook;
}

void GameScene::unpause() {
    game.resume();
    GameEvent::post(GameResumed);
}

void GameScene::updateScore() {
    if (const STable* t = game.table())
        score.show(t->getHistory().size(), t->getPoints(), game.timer().getTime());
}

void GameScene::updateScore(float) {
    if (scoreRefreshOn)
        updateScore();
}

void GameScene::start() {
    scoreRefreshOn = true;
}

void GameScene::stop() {
    scoreRefreshOn = false;
}

// ----- bottom menu and layout -----

void GameScene::onScreenResized() {
    if (layoutRoot) {
        // The layout's sizes and places are fractions of the screen; the bottom menu keeps the
        // height its slides gave it.
        engine::Node* bottom = menu.menuNode();
        const float bottomY = bottom ? bottom->positionY() : 0.0f;
        layoutRoot->setContentSize(engine::Director::instance()->visibleSize());
        engine::LayoutPass::apply(layoutRoot);
        if (bottom)
            bottom->setPositionY(bottomY);
        menu.fitScreen();
    }
    if (startup)
        startup->handleScreenResize();
}

void GameScene::onKeyPressed(engine::KeyCode key) {
    const KeyShortcuts::Command command =
        KeyShortcuts::commandFor(key, engine::Director::instance()->input().keyModifiers());
    if (command == KeyShortcuts::Command::None)
        return;
    BaseView* topmost = BaseView::topmostOn(engine::Director::instance()->runningScene());
    if (command == KeyShortcuts::Command::CloseTopmost) {
        if (topmost)
            topmost->onBackKey();
        return;
    }
    // A pop-up keeps every touch from the table, and the table takes none while cards are dealt.
    if (topmost || state().dealing || !game.table())
        return;
    switch (command) {
    case KeyShortcuts::Command::Undo:
        onUndoEntry();
        break;
    case KeyShortcuts::Command::NewGame:
        // The game menu's new game, which the menu offers only when commands are taken.
        Mover::moveToFoundationCount = 0;
        if (state().acceptsCommands())
            GameSubPopView::startNewGame(this);
        break;
    case KeyShortcuts::Command::Hint:
        onHintEntry();
        break;
    case KeyShortcuts::Command::Draw:
        tapStock();
        break;
    default:
        break;
    }
}

void GameScene::tapStock() {
    const Deck* stock = game.table()->getGameDeck();
    if (stock->getCardsCount() > 0) {
        if (CardView* top = cards.cardViews[stock->getCardAt(0).value])
            top->click(0.0f, 0.0f);
    } else {
        views->onStockSpotTap();
    }
}

void GameScene::showMenu() {
    menu.show([this] { menuSlideEnded(false); });
}

void GameScene::hideMenu(bool keepTopBarHidden) {
    menu.hide(keepTopBarHidden, [this] { menuSlideEnded(true); });
}

void GameScene::menuSlideEnded(bool refresh) {
    state().menuAnimating = false;
    if (refresh)
        updateMenu();
}

void GameScene::toggleMenu() {
    PlayState& play = state();
    if (!play.acceptsMenuSlide())
        return;
    if (menu.isShown()) {
        play.menuAnimating = true;
        hideMenu(false);
    } else {
        openMenu();
    }
}

void GameScene::openMenu() {
    state().menuAnimating = true;
    updateMenu();
    showMenu();
}

void GameScene::showCtrlMenu() {
    PlayState& play = state();
    if (!play.acceptsTableTaps())
        return;
    play.busy = false;
    if (!menu.isShown() && play.acceptsMenuSlide())
        openMenu();
}

void GameScene::updateMenu() {
    if (const STable* t = game.table())
        menu.refreshEntries(!t->getHistory().empty() && !t->isSolved());
}

void GameScene::updateDraw3() {
    menu.showDrawMode(settingsReader.getSettings().drawThree);
}

void GameScene::initComplete() {
    auto fade = [this] {
        return engine::Sequence::create(engine::Delay::create(kSplashDelay), engine::FadeOut::create(animDuration));
    };
    if (splashIcon)
        splashIcon->runAction(fade());
    auto started = [this] {
        releaseSplash();
        GameEvent::post(GameStarted);
    };
    if (splashBg)
        splashBg->runAction(engine::Sequence::create(fade(), engine::CallBack::create(started)));
    else
        started();
}

namespace {

// The picture files shown by a node and its children.
void collectPictures(const engine::Node* node, std::vector<std::string>& pictures) {
    if (const auto* image = dynamic_cast<const engine::ImageWidget*>(node))
        if (!image->pictureFile().empty())
            pictures.push_back(image->pictureFile());
    for (const engine::Node* child : node->children())
        collectPictures(child, pictures);
}

} // namespace

void GameScene::releaseSplash() {
    // The splash is shown once per launch: once it has faded, its nodes go, and with them its
    // pictures (some 7 MB of pixels), which nothing else shows.
    std::vector<std::string> pictures;
    for (engine::Node* node : {splashBg, splashIcon}) {
        if (!node)
            continue;
        collectPictures(node, pictures);
        node->removeFromParent();
    }
    splashBg = splashIcon = nullptr;
    for (const std::string& picture : pictures)
        engine::TextureCache::instance().release(picture);
}

void GameScene::onItemAction(engine::Widget* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !sender)
        return;
    for (const Route& route : kRoutes) {
        if (sender->name() == route.name) {
            (this->*route.command)();
            return;
        }
    }
}

// ----- the routed commands -----

void GameScene::onTableTap() {
    PlayState& play = state();
    if (!play.acceptsTableTaps())
        return;
    play.busy = false;
    toggleMenu();
}

void GameScene::openStats() {
    if (StatsView* view = StatsView::create())
        addChild(view);
    LocalInfo::logEvent("btnStats");
}

void GameScene::openSettings() {
    if (SettingView* view = SettingView::create())
        addChild(view);
    LocalInfo::logEvent("btnSettings");
}

void GameScene::openGameMenu() {
    LocalInfo::logEvent("btnGame");
    Mover::moveToFoundationCount = 0;
    if (!state().acceptsCommands())
        return;
    GameSubPopView* view = GameSubPopView::create(this);
    if (!view)
        return;
    addChild(view);
    const STable* t = game.table();
    view->show(settingsReader.getSettings().drawThree, t && !t->getHistory().empty());
}

void GameScene::onHintEntry() {
    LocalInfo::logEvent("btnHint");
    if (state().acceptsCommands())
        hint();
}

void GameScene::onUndoEntry() {
    LocalInfo::logEvent("btnUndo");
    undo();
}

void GameScene::onWinNewGame() {
    state().winMenuShown = false;
    LocalInfo::logEvent("menu_new_game_win");
    requestAdThen(true);
}

void GameScene::onWinReplay() {
    state().winMenuShown = false;
    LocalInfo::logEvent("menu_replay_game_win");
    requestAdThen(false);
}

void GameScene::requestAdThen(bool newGame) {
    if (LocalInfo::showAds(true, newGame))
        return;
    // No Java side answered: no "AdsEvent" would ever come and the win panel could not be left.
    const char* word = newGame ? LocalInfo::kNewGame : LocalInfo::kReplay;
    engine::Director::instance()->scheduler().runOnMainThread(
        [word] { engine::Director::instance()->customEvents().dispatch(LocalInfo::kAdsEvent, word); });
}

void GameScene::onAdsEvent(const std::string& word) {
    if (word == LocalInfo::kReplay)
        replay();
    else if (word == LocalInfo::kNewGame)
        newGame();
}
