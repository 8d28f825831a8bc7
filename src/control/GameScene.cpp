/*
 * Builds the game screen from its layout file and turns taps, keys and dialog answers into
 * commands for the session, the mover and the bottom menu. Loading finds the widgets by name,
 * fills the shared table state and starts the task that prepares the table; the splash goes once
 * its fade has ended. Taps reach a command through the route table and keys through the shortcut
 * lookup, and both end in the same methods. A command asks the session or the play state for leave
 * first, then moves the cards, then refreshes the menu. Work that finishes later, such as a hint
 * search, a menu slide or an advertisement, comes back through callbacks on this scene.
 */
#include "control/GameScene.h"

#include "control/DealNumberDialog.h"
#include "control/GameInitTask.h"
#include "control/KeyShortcuts.h"
#include "engine/actions/CallBack.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/nodes/DrawNode.h"
#include "engine/render/PicturesAhead.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutPass.h"
#include "model/DealNumber.h"
#include "model/STable.h"
#include "screens/AlertView.h"
#include "screens/BaseView.h"
#include "screens/GameSubPopView.h"
#include "screens/HelpView.h"
#include "screens/SettingView.h"
#include "screens/StatsManager.h"
#include "screens/StatsView.h"
#include "screens/WidgetLookup.h"
#include "services/AudioManager.h"
#include "services/LocalInfo.h"
#include "session/GameEvent.h"
#include "storage/CustomConfig.h"
#include "table/CardView.h"
#include "table/TableRenderer.h"
#include "table/TableViews.h"

#include <algorithm>

namespace {

// The scene that loaded its layout last, set in loadUI and cleared by the destructor; null before
// and after. The pointer does not own the scene.
GameScene* g_scene = nullptr;

// Holds the hook called when the win panel opens. Being a function-local static it is made at the
// first call, and it is returned by reference so that setWinPanelOpened assigns to the very object
// the callback reads. It is empty until set, so it is tested before it is called.
std::function<void()>& winPanelOpened() {
    static std::function<void()> hook;
    return hook;
}

constexpr const char* kScoreRefreshKey = "scoreRefresh";
// Names the delayed "thinking" notice in the scheduler. startHintSearch and stopHintSearch must
// use the same key, or a stopped search could not take its pending notice back.
constexpr const char* kThinkingKey = "hintThinking";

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
    {"menu_redo_btn", &GameScene::onRedoEntry},
    {"menu_redo", &GameScene::onRedoEntry},
    {"menu_new_game_win", &GameScene::onWinNewGame},
    {"menu_replay_game_win", &GameScene::onWinReplay},
};

GameScene* GameScene::getInstance() {
    return g_scene;
}

// Null when either the engine scene or the layer cannot be made; without a scene no layer is
// attempted. On success the layer is a child of the returned scene.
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

// The hint search is handed a way to queue a function on the main thread, because what follows its
// answer touches nodes, the mover and alerts.
GameScene::GameScene()
    : hintSearch_([](std::function<void()> fn) {
          engine::Director::instance()->scheduler().runOnMainThread(std::move(fn));
      }) {}

GameScene::~GameScene() {
    // The start-up task goes first: deleting it waits for a worker still running, which may
    // yet register the six listeners. Then the game's listeners (the task's six, the card
    // views, this scene) go with the scene.
    delete initTask_;
    GameEvent::destroy();
    delete tableViews_;
    delete mover_;
    delete statsManager_;
    CustomConfig::setSettingsManager(nullptr);
    // The pictures decoded ahead and not shown go with the scene.
    engine::PicturesAhead::finish();
    // A newer scene may have registered itself before this one is deleted; its pointer must then
    // stay.
    if (g_scene == this)
        g_scene = nullptr;
}

// ----- building and life cycle -----

void GameScene::loadUI() {
    g_scene = this;
    CustomConfig::setSettingsManager(&settingsManager_);
    scaleSplashAhead();
    engine::Widget* root = engine::LayoutLoader::load(kLayoutFile);
    if (root) {
        // The root gets the screen's size before the layout pass, because the places and sizes
        // below it are computed as fractions of it.
        root->setContentSize(engine::Director::instance()->visibleSize());
        engine::LayoutPass::apply(root);
        addChild(root);
        attachLayout(root);
        layoutRoot_ = root;
    }

    // The mover is built on the table state before that state is filled, and the state then points
    // back to the mover. The fields below are set before the table views are made and before the
    // start-up task runs, since its worker may start at once.
    mover_ = new Mover(tableState_, *this);
    tableState_.layout = &layout_;
    tableState_.effectsView = effectsView_;
    tableState_.scene = this;
    tableState_.mover = mover_;
    tableState_.host = this;
    tableState_.playEffect = &AudioManager::playEffect;
    tableState_.settings = &settingsManager_;
    tableViews_ = new TableViews(tableState_);
    // The hook is looked up when the panel opens, not here, so one set after the scene was loaded
    // still counts.
    statsManager_ = new StatsManager(
        effectsView_, TableState::kBaseDuration, [this](float delay) { mover_->showGameWonEffect(delay); },
        [] {
            if (winPanelOpened())
                winPanelOpened()();
        });
    session_.setSaveFailureNotice([this] { showSaveFailedAlert(); });
    // The task keeps its own copy of these pointers, so it must be made after attachLayout has
    // found the widgets. Those the layout lacks are passed as null.
    initTask_ = new GameInitTask(*this, GameInitTask::Parts{session_, settingsManager_, layout_, tableState_, *tableViews_,
                                                            *mover_, *statsManager_, bottomMenu_, effectsView_, spots_,
                                                            background_});
    initTask_->execute();
    updateDraw3();
}

// Finds the widgets the scene needs and gives the tappable ones one shared handler, which tells
// them apart by name in onItemAction. A widget missing from the layout leaves its pointer null,
// and later code tests for that.
void GameScene::attachLayout(engine::Widget* root) {
    const engine::Widget::TouchHandler handler = [this](engine::Widget* sender, engine::TouchEventType type) {
        onItemAction(sender, type);
    };
    splashBg_ = root->childByName(kSplashLayout);
    splashIcon_ = root->childByName("splash_icon");
    background_ = dynamic_cast<engine::Widget*>(root->childByName("background"));
    if (auto* picture = dynamic_cast<engine::ImageWidget*>(background_))
        picture->setAdaptToPicture(false);
    effectsView_ = dynamic_cast<engine::Widget*>(root->childByName("effectsView"));
    if (effectsView_) {
        spots_ = engine::DrawNode::create();
        spots_->setLineWidth(2);
        effectsView_->addChild(spots_);
        effectsView_->setTouchHandler(handler);
    }
    bottomMenu_.attach(root, handler);
    // The score bar lives in the top bar, which the bottom menu finds while it is attached, so
    // this order is needed.
    scoreBar_.attach(bottomMenu_.topBarNode());

    winView_ = effectsView_ ? effectsView_->childByName("winView") : nullptr;
    winViewContent_ = winView_ ? winView_->childByName("winViewContent") : nullptr;
    // Each pair is a button's widget name and the key of its localised text. The widget name must
    // also stand in kRoutes, or a tap on the button does nothing.
    const std::pair<const char*, const char*> winButtons[] = {{"menu_new_game_win", "menu_new"},
                                                              {"menu_replay_game_win", "menu_replay"}};
    for (const auto& [name, label] : winButtons) {
        if (engine::Button* button = screens::buttonNamed(winViewContent_, name)) {
            button->setTouchHandler(handler);
            screens::setTextOf(button, "txt", screens::localised(label));
        }
    }
}

// The advertisement listener belongs to the time on screen: it is added here and removed in
// onExit, where its id goes back to 0. The timer started here runs on regardless of pauses;
// scoreRefreshOn_ decides whether a tick does anything.
void GameScene::onEntryTransitionFinished() {
    BaseLayer::onEntryTransitionFinished();
    adsListener_ = engine::Director::instance()->customEvents().addListener(
        LocalInfo::kAdsEvent, [this](engine::CustomEvent& event) { onAdsEvent(event.text()); }, this);
    scoreRefreshOn_ = true;
    schedule([this](float dt) { updateScore(dt); }, kScoreRefreshInterval, kScoreRefreshKey);
}

// A running hint search is cancelled first, so that its answer does not play a move or open an
// alert on a scene that has left the screen.
void GameScene::onExit() {
    stopHintSearch();
    engine::Director::instance()->customEvents().removeListener(adsListener_);
    adsListener_ = 0;
    BaseLayer::onExit();
}

void GameScene::onPause(engine::Object*) {
    session_.pause();
    GameEvent::post(GamePaused);
    LocalInfo::setBannerAdsVisible(false);
}

void GameScene::onResume(engine::Object*) {
    unpause();
}

// Pausing and resuming flip only the refresh flag; the timer itself is left alone. An event that
// changes the table updates the score at once instead of waiting for the next tick, unless the
// refresh is off.
void GameScene::onEventReceived(SEvent event) {
    switch (event) {
    case GamePaused:
        scoreRefreshOn_ = false;
        break;
    case GameResumed:
        scoreRefreshOn_ = true;
        break;
    case MoveMade:
    case GameStarted:
    case GameAbandoned:
    case GameWon:
        // A hint's search was for a table that is no longer there.
        if (hintSearch_.isRunning())
            stopHintSearch();
        if (scoreRefreshOn_)
            updateScore();
        break;
    default:
        break;
    }
}

// ----- commands -----

void GameScene::newGame() {
    if (!session_.newGame())
        return;
    hideMenu(false);
    dealAnimated();
}

void GameScene::playDeal(const std::string& number) {
    if (!session_.playDeal(number))
        return;
    hideMenu(false);
    dealAnimated();
}

void GameScene::askForDealNumber() {
    if (const STable* t = session_.table())
        DealNumberDialog::open(*t, [this](const std::string& typed) { playDeal(typed); });
}

void GameScene::replay() {
    if (!session_.replay())
        return;
    hideMenu(false);
    dealAnimated();
}

// Deals the session's present table again with the clock at zero. Unlike newGame and replay it
// asks the session for nothing and leaves the menu where it is.
void GameScene::resetAndDeal() {
    session_.timer().stop();
    session_.timer().setTime(0);
    dealAnimated();
}

// The shared visible part of each deal. The play state hears of the deal before the cards are set
// moving, so that whatever asks it during the animation already finds a deal under way.
void GameScene::dealAnimated() {
    mover_->resetFoundationStreak();
    AudioManager::playEffect("sounds/shuffle.mp3");
    state().startDeal();
    bottomMenu_.setTopBarVisible(true);
    mover_->collectCards();
}

void GameScene::onDealFinished() {
    session_.dealFinished();
    showMenu();
}

// An undo ends the streak of foundation moves, while a redo leaves it alone. The menu is refreshed
// last because its undo and redo entries depend on the history just changed.
void GameScene::undo() {
    if (!session_.acceptsUndo())
        return;
    mover_->resetFoundationStreak();
    mover_->undo();
    updateMenu();
}

void GameScene::redo() {
    if (!session_.acceptsRedo())
        return;
    mover_->redo();
    updateMenu();
}

// Works as a switch while a search is running: the second request cancels it and asks for nothing
// new. Otherwise the session either refuses, has a move ready, or calls for a search, whose answer
// arrives later in onHintSearched.
void GameScene::hint() {
    if (hintSearch_.isRunning()) {
        stopHintSearch(); // the second tap
        return;
    }
    HintDecision decision = session_.decideHint();
    switch (decision.kind) {
    case HintDecision::Kind::Refused:
        return;
    case HintDecision::Kind::Search:
        startHintSearch();
        return;
    case HintDecision::Kind::Play:
        playHint(decision.move);
        return;
    }
}

// Shared by the hint found at once and the one found by a search, so both count towards the next
// advertisement. The move is made before the count is asked.
void GameScene::playHint(MoveInterface* move) {
    mover_->move(move);
    updateMenu();
    if (session_.countHintForAdvertisement())
        LocalInfo::showAds();
}

void GameScene::startHintSearch() {
    CompleteSolver::Budget budget;
    budget.maxMillis = HintSearch::kBudgetMillis;
    hintSearch_.start(*session_.table(), budget, [this](const CompleteSolver::Result& result) { onHintSearched(result); });
    // The notice waits for kThinkingDelay so that a quick search does not make it flash. The
    // search is tested again when the delay is over, because only one still running should show
    // it.
    engine::Director::instance()->scheduler().scheduleOnce(
        this, kThinkingKey,
        [this](float) {
            if (hintSearch_.isRunning())
                bottomMenu_.showHintThinking(true);
        },
        kThinkingDelay, false);
}

// Undoes all that startHintSearch set up: the search, the pending notice and the notice already
// shown. Callers use it without asking whether a search is running, so it has to stay harmless
// when there is none.
void GameScene::stopHintSearch() {
    hintSearch_.cancel();
    engine::Director::instance()->scheduler().unschedule(this, kThinkingKey);
    bottomMenu_.showHintThinking(false);
}

// The notice is cleared before the verdict is acted on. Of a winning line only the first move is
// played, and an empty line plays nothing. A proven loss and a search that ran out undecided offer
// the same new game with different messages.
void GameScene::onHintSearched(const CompleteSolver::Result& result) {
    stopHintSearch();
    switch (result.verdict) {
    case CompleteSolver::Verdict::Won:
        if (!result.line.empty())
            playHint(CompleteSolver::makeMove(result.line.front()));
        return;
    case CompleteSolver::Verdict::Lost:
        showNewGameAlert("deal_lost");
        return;
    case CompleteSolver::Verdict::Undecided:
        showNewGameAlert("have_no_valid_path");
        return;
    }
}

void GameScene::showNewGameAlert(const char* messageKey) {
    LocalInfo::vibrate();
    AlertView* alert = AlertView::create();
    if (!alert)
        return;
    alert->setPositiveButton(screens::localised("menu_new"), [this](engine::Object*) {
        LocalInfo::logEvent("hintsNewGame");
        mover_->resetFoundationStreak();
        newGame();
        LocalInfo::showAds();
    });
    alert->setNegativeButton(screens::localised("cancel"), AlertView::Callback());
    alert->show(screens::localised(messageKey), screens::localised("completeTitle"));
}

void GameScene::showSaveFailedAlert() {
    AlertView* alert = AlertView::create();
    if (!alert)
        return;
    alert->setPositiveButton(screens::localised("sure"), AlertView::Callback());
    alert->show(screens::localised("save_failed"), screens::localised("save_failed_title"));
}

// The session books the win and GameWon is posted here, not when the win panel opens. That event
// also stops a hint search through onEventReceived.
void GameScene::autofinish() {
    if (!session_.acceptsAutofinish())
        return;
    hideMenu(true);
    mover_->animateAutoFinish();
    session_.finishedByItself();
    GameEvent::post(GameWon);
    state().startAutomaticFinish();
}

void GameScene::showAutofinishMenu() {
    mover_->resetFoundationStreak();
    AlertView* alert = AlertView::create();
    if (!alert)
        return;
    alert->setPositiveButton(screens::localised("sure"), [this](engine::Object*) { autofinish(); });
    alert->setNegativeButton(screens::localised("cancel"), AlertView::Callback());
    alert->showOne(screens::localised("completeTips"), screens::localised("completeTitle"));
}

// openWinPanel is the gate: when the play state refuses, nothing here happens, not even the sound.
// Only after the menu and top bar are put away does the statistics part show the panel for the
// session's table.
void GameScene::showWinMenu() {
    PlayState& play = state();
    if (!play.openWinPanel())
        return;
    newGamesFromMenu_ = 0;
    LocalInfo::setBannerAdsVisible(false);
    hideMenu(true);
    AudioManager::playEffect("sounds/collection_win.mp3");
    bottomMenu_.setTopBarVisible(false);
    play.showWin();
    statsManager_->showWinView(session_.table());
}

void GameScene::hideWinView() {
    statsManager_->hideWinView();
}

void GameScene::setDrawThree(bool on) {
    // Choosing the mode already in force writes no settings and posts no DrawThreeSet, so
    // listeners hear of real changes only.
    if (settingsManager_.getSettings().drawThree == on)
        return;
    // A settings file that cannot be written keeps the choice for this run.
    settingsManager_.setDrawThree(on);
    updateDraw3();
    GameEvent::post(DrawThreeSet);
}

void GameScene::resetFoundationStreak() {
    mover_->resetFoundationStreak();
}

void GameScene::requestAdvertisement() {
    LocalInfo::showAds();
}

void GameScene::setWinPanelOpened(const std::function<void()>& hook) {
    winPanelOpened() = hook;
}

void GameScene::unpause() {
    session_.resume();
    GameEvent::post(GameResumed);
}

void GameScene::updateScore() {
    if (const STable* t = session_.table())
        scoreBar_.show(t->getMoveCount(), t->getPoints(), session_.timer().getTime());
}

// The timer's version, which respects the refresh flag; the one without an argument draws the
// score whatever the flag says.
void GameScene::updateScore(float) {
    if (scoreRefreshOn_)
        updateScore();
}

void GameScene::start() {
    scoreRefreshOn_ = true;
}

void GameScene::stop() {
    scoreRefreshOn_ = false;
}

// ----- bottom menu and layout -----

void GameScene::onScreenResized() {
    if (layoutRoot_) {
        // The layout's sizes and places are fractions of the screen; the bottom menu keeps the
        // height its slides gave it.
        engine::Node* bottom = bottomMenu_.menuNode();
        const float bottomY = bottom ? bottom->positionY() : 0.0f;
        layoutRoot_->setContentSize(engine::Director::instance()->visibleSize());
        engine::LayoutPass::apply(layoutRoot_);
        if (bottom)
            bottom->setPositionY(bottomY);
        bottomMenu_.fitScreen();
    }
    // Comes after the layout pass, because the task reads the table area's new size from the nodes
    // just laid out.
    if (initTask_)
        initTask_->handleScreenResize();
}

void GameScene::onKeyPressed(engine::KeyCode key) {
    // A dialog that is typed into takes its keys first.
    if (BaseView* typedInto = BaseView::topmostOn(engine::Director::instance()->runningScene()))
        if (typedInto->onTypedKey(key))
            return;
    const KeyShortcuts::Command command =
        KeyShortcuts::commandFor(key, engine::Director::instance()->input().keyModifiers());
    if (command == KeyShortcuts::Command::None)
        return;
    // Looked up again because onTypedKey may have run since the first lookup. Quitting and closing
    // are handled before the table's own conditions, so they work under a pop-up and during a
    // deal; closing with no pop-up open does nothing.
    BaseView* topmost = BaseView::topmostOn(engine::Director::instance()->runningScene());
    if (command == KeyShortcuts::Command::Quit) {
        // The end of the loop sends the game to the background, which saves, as a close does.
        engine::Director::instance()->endLoop();
        return;
    }
    if (command == KeyShortcuts::Command::CloseTopmost) {
        if (topmost)
            topmost->onBackKey();
        return;
    }
    // A pop-up keeps every touch from the table, and the table takes none while cards are dealt
    // or before it is on screen.
    if (topmost || state().cardsOnTheirOwn() || !session_.table() || !initTask_ || !initTask_->tableShown())
        return;
    switch (command) {
    case KeyShortcuts::Command::Undo:
        onUndoEntry();
        break;
    case KeyShortcuts::Command::Redo:
        onRedoEntry();
        break;
    case KeyShortcuts::Command::NewGame:
        // The game menu's new game, which the menu offers only when commands are taken.
        mover_->resetFoundationStreak();
        if (state().acceptsCommands())
            GameSubPopView::startNewGame(this);
        break;
    case KeyShortcuts::Command::Hint:
        onHintEntry();
        break;
    case KeyShortcuts::Command::Draw:
        tapStock();
        break;
    case KeyShortcuts::Command::Help:
        openHelp();
        break;
    default:
        break;
    }
}

// Needs a table, which onKeyPressed has checked. The stock's top card is at index 0, and its value
// picks the view to click, so the key takes the same path as a tap. With an empty stock the tap
// goes to the spot beneath it.
void GameScene::tapStock() {
    const Deck* stock = session_.table()->getGameDeck();
    if (stock->getCardsCount() > 0) {
        if (CardView* top = tableState_.cardViews[stock->getCardAt(0).value])
            top->click(0.0f, 0.0f);
    } else {
        tableViews_->onStockSpotTap();
    }
}

void GameScene::showMenu() {
    bottomMenu_.show([this] { menuSlideEnded(false); });
}

// Unlike showMenu, it refreshes the entries when the slide ends, while they are out of sight. An
// opening menu has to be right before it appears, so openMenu refreshes it first.
void GameScene::hideMenu(bool keepTopBarHidden) {
    bottomMenu_.hide(keepTopBarHidden, [this] { menuSlideEnded(true); });
}

void GameScene::menuSlideEnded(bool refresh) {
    state().menuSlideEnded();
    if (refresh)
        updateMenu();
}

// The play state must know of the slide before it starts, so that a second tap meanwhile can be
// turned away; menuSlideEnded reports the end. openMenu reports its own start, hence the call in
// the hiding branch alone.
void GameScene::toggleMenu() {
    PlayState& play = state();
    if (!play.acceptsMenuSlide())
        return;
    if (bottomMenu_.isShown()) {
        play.menuSlideStarted();
        hideMenu(false);
    } else {
        openMenu();
    }
}

void GameScene::openMenu() {
    state().menuSlideStarted();
    updateMenu();
    showMenu();
}

// Brings the menu up but, unlike toggleMenu, leaves one already shown in place. The tap is
// reported to the play state in either case.
void GameScene::showCtrlMenu() {
    PlayState& play = state();
    if (!play.acceptsTableTaps())
        return;
    play.tableTapped();
    if (!bottomMenu_.isShown() && play.acceptsMenuSlide())
        openMenu();
}

// The first value enables undo: there must be a move in the history and the table must not be
// solved yet. After a fresh deal with an empty history it is false. Without a table the entries
// keep their last look.
void GameScene::updateMenu() {
    if (const STable* t = session_.table())
        bottomMenu_.refreshEntries(!t->getHistory().empty() && !t->isSolved(), session_.acceptsRedo());
}

void GameScene::updateDraw3() {
    bottomMenu_.showDrawMode(settingsManager_.getSettings().drawThree);
}

void GameScene::initComplete() {
    // A function rather than one action, because a running action belongs to a single node: the
    // icon and the background each need their own.
    auto fade = [this] {
        return engine::Sequence::create(engine::Delay::create(kSplashDelay), engine::FadeOut::create(TableState::kBaseDuration));
    };
    if (splashIcon_)
        splashIcon_->runAction(fade());
    // Runs when the background's fade is over, or at once when there is no background. The splash
    // is released before GameStarted is posted.
    auto started = [this] {
        releaseSplash();
        GameEvent::post(GameStarted);
        // Once the splash's memory has gone and the menu has come up.
        scheduleOnce([this](float) { prepareEndPictures(); }, kEndPicturesDelay, "prepareEndPictures");
    };
    if (splashBg_)
        splashBg_->runAction(engine::Sequence::create(fade(), engine::CallBack::create(started)));
    else
        started();
}

namespace {

// The picture files shown by a node and its children (buttons by their normal picture).
void collectPictures(const engine::Node* node, std::vector<std::string>& pictures) {
    if (const auto* image = dynamic_cast<const engine::ImageWidget*>(node))
        if (!image->pictureFile().empty())
            pictures.push_back(image->pictureFile());
    if (const auto* button = dynamic_cast<const engine::Button*>(node))
        if (!button->normalPicture().empty())
            pictures.push_back(button->normalPicture());
    for (const engine::Node* child : node->children())
        collectPictures(child, pictures);
}

} // namespace

// Only saves time later: without a view, a renderer or the splash picture it returns, and loadUI
// loads the layout just the same.
void GameScene::scaleSplashAhead() {
    engine::View* view = engine::Director::instance()->view();
    engine::Renderer* renderer = view ? view->rendererForNextFrame() : nullptr;
    if (!renderer)
        return;
    // The splash's picture alone, placed as the layout places it (in the splash's layout, which
    // fills the screen as the layout's root does from its lower left corner), before the
    // layout's many texts are made. The widgets go with the frame's autorelease pool; the
    // picture is the texture cache's, the very one the layout's splash shows.
    engine::Widget* screen = engine::Widget::create();
    auto* glow = dynamic_cast<engine::ImageWidget*>(engine::LayoutLoader::loadEntry(kLayoutFile, kSplashGlow));
    if (!screen || !glow)
        return;
    screen->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    screen->setContentSize(engine::Director::instance()->visibleSize());
    screen->addChild(glow);
    engine::LayoutPass::apply(screen);
    glow->scaleAhead(*renderer);
}

void GameScene::prepareTablePictures() {
    std::vector<std::string> pictures;
    // In the order the frames under the splash show them.
    for (const engine::Node* bar : {bottomMenu_.topBarNode(), bottomMenu_.menuNode()})
        if (bar)
            collectPictures(bar, pictures);
    pictures.push_back(TableRenderer::kFoundationMarkPicture);
    pictures.push_back(CustomConfig::getCurrentCardBg());
    // Takes one card face per suit, those of the card values 0, 13, 26 and 39.
    for (int suit = 0; suit < 4; ++suit)
        pictures.push_back(TableRenderer::getArtDrawableId(suit * 13));
    // A picture shown twice is decoded once.
    std::vector<std::string> once;
    for (const std::string& picture : pictures)
        if (std::find(once.begin(), once.end(), picture) == once.end())
            once.push_back(picture);
    engine::PicturesAhead::start(once);
}

void GameScene::prepareEndPictures() {
    // Once a launch: the texture cache keeps them for the games after.
    if (endPicturesPrepared_)
        return;
    endPicturesPrepared_ = true;
    std::vector<std::string> pictures;
    if (winView_)
        collectPictures(winView_, pictures);
    // This copy of the alert is loaded only to read its picture names; it is not added to the
    // scene.
    if (const engine::Widget* alert = engine::LayoutLoader::load(AlertView::kLayoutFile))
        collectPictures(alert, pictures);
    // A picture shown twice is decoded once.
    std::sort(pictures.begin(), pictures.end());
    pictures.erase(std::unique(pictures.begin(), pictures.end()), pictures.end());
    engine::PicturesAhead::start(pictures);
    // Once they are decoded, a frame of the game makes the win panel's pictures at the size
    // they show at (on a software renderer of another scale than the layout's, scaling them
    // in the frame where the cards come to rest would lengthen it by milliseconds).
    scheduleOnce([this](float) { engine::SceneDrawer::prepareAhead(winView_); }, kEndPicturesDelay,
                 "prepareWinPanel");
}

void GameScene::releaseSplash() {
    // The splash is shown once per launch: once it has faded, its nodes go, and with them its
    // pictures (some 7 MB of pixels), which nothing else shows.
    std::vector<std::string> pictures;
    for (engine::Node* node : {splashBg_, splashIcon_}) {
        if (!node)
            continue;
        // The names are read before the node is removed, since removal may delete it.
        collectPictures(node, pictures);
        node->removeFromParent();
    }
    splashBg_ = splashIcon_ = nullptr;
    // Handing the pages back costs a few milliseconds at a large window: not in the frame that
    // first shows the whole table, but at the start of the next one.
    engine::Director::instance()->scheduler().runOnMainThread([pictures] {
        for (const std::string& picture : pictures)
            engine::TextureCache::instance().release(picture);
    });
}

// Acts only when a touch ends on the widget, and runs the first route bearing the sender's name. A
// name without a route is ignored. A menu entry and its button have separate names but lead to the
// same command.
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
    // The tap is reported even when toggleMenu then finds that the menu may not slide.
    play.tableTapped();
    toggleMenu();
}

void GameScene::openStats() {
    stopHintSearch(); // a screen over the table: the hint's answer would come up behind it
    if (StatsView* view = StatsView::create())
        addChild(view);
    LocalInfo::logEvent("btnStats");
}

void GameScene::openSettings() {
    stopHintSearch();
    if (SettingView* view = SettingView::create())
        addChild(view);
    LocalInfo::logEvent("btnSettings");
}

void GameScene::openHelp() {
    stopHintSearch();
    if (HelpView* view = HelpView::create())
        addChild(view);
    LocalInfo::logEvent("btnHelp");
}

void GameScene::openGameMenu() {
    stopHintSearch();
    LocalInfo::logEvent("btnGame");
    // The hint search and the streak end even when the play state then refuses to open the menu.
    mover_->resetFoundationStreak();
    if (!state().acceptsCommands())
        return;
    GameSubPopView* view = GameSubPopView::create(this);
    if (!view)
        return;
    addChild(view);
    // With no table the pop-up is told there is no history and gets an empty deal number.
    const STable* t = session_.table();
    view->show(settingsManager_.getSettings().drawThree, t && !t->getHistory().empty(),
               t ? DealNumber::grouped(t->getDealNumber()) : std::string());
}

// The tap is logged before the play state is asked, so refused taps are counted too. Undo and redo
// do the same, with the test inside undo and redo.
void GameScene::onHintEntry() {
    LocalInfo::logEvent("btnHint");
    if (state().acceptsCommands())
        hint();
}

void GameScene::onUndoEntry() {
    LocalInfo::logEvent("btnUndo");
    undo();
}

void GameScene::onRedoEntry() {
    LocalInfo::logEvent("btnRedo");
    redo();
}

// Leaving the panel starts no game yet: the advertisement is asked for first, and the game begins
// when its event reaches onAdsEvent.
void GameScene::onWinNewGame() {
    state().winPanelLeft();
    LocalInfo::logEvent("menu_new_game_win");
    requestAdThen(true);
}

void GameScene::onWinReplay() {
    state().winPanelLeft();
    LocalInfo::logEvent("menu_replay_game_win");
    requestAdThen(false);
}

void GameScene::requestAdThen(bool newGame) {
    if (LocalInfo::showAds(true, newGame))
        return;
    // No Java side answered: no "AdsEvent" would ever come and the win panel could not be left.
    const char* word = newGame ? LocalInfo::kNewGame : LocalInfo::kReplay;
    // Sends the missing answer as the same event, so both cases start the game in onAdsEvent. It
    // is queued and goes through the dispatcher rather than this scene's pointer: if the scene has
    // left by then, its listener is gone and nothing happens.
    engine::Director::instance()->scheduler().runOnMainThread(
        [word] { engine::Director::instance()->customEvents().dispatch(LocalInfo::kAdsEvent, word); });
}

// Only the two known words start a game; other texts sent with this event are ignored.
void GameScene::onAdsEvent(const std::string& word) {
    if (word == LocalInfo::kReplay)
        replay();
    else if (word == LocalInfo::kNewGame)
        newGame();
}
