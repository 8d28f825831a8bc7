#pragma once

#include "control/BottomMenu.h"
#include "control/ScoreBar.h"
#include "engine/ui/TouchEventType.h"
#include "screens/BaseLayer.h"
#include "screens/GameMenuHost.h"
#include "session/GameEventListener.h"
#include "session/GameSession.h"
#include "session/HintSearch.h"
#include "storage/SettingsManager.h"
#include "table/Mover.h"
#include "table/SLayout.h"
#include "table/TableHost.h"
#include "table/TableState.h"

#include <functional>
#include <string>

namespace engine {
class Node;
class Object;
class Scene;
class Widget;
}

class GameInitTask;
class MoveInterface;
class StatsManager;
class TableViews;

namespace engine {
class DrawNode;
}

// The one full screen of the game and its controller: carries out the player's commands (new
// game, replay, undo, hint, the automatic finish, the draw mode), shows the win, keeps the score
// bar and the bottom menu up to date, and saves when the app goes to the background. The work
// is done by parts it owns: the game session (table, clock, rules of the commands), the table
// state and mover (the cards on screen), the bottom menu and score bar, the start-up task and the
// win panel. A singleton, reached through getInstance.
class GameScene : public BaseLayer,
                  public GameEventListener,
                  public TableHost,
                  public GameMenuHost {
public:
    // The layout file of the scene.
    static constexpr const char* kLayoutFile = "GameScene.csb";

    // The splash's pictures as the layout file names them: the first frame shows them alone.
    static constexpr const char* kSplashPictures[] = {"gameRes/splash_bg.png", "gameRes/splash_icon.png"};
    // The splash's layout within the layout file, and its widget that shows the first of
    // those pictures, the large one, directly in it.
    static constexpr const char* kSplashLayout = "splash_bg";
    static constexpr const char* kSplashGlow = "splashGlow";

    // Seconds after GameStarted when the pictures of the dialogs that end a game are decoded.
    static constexpr float kEndPicturesDelay = 1.0f;

    // Seconds between two refreshes of the score bar.
    static constexpr float kScoreRefreshInterval = 0.5f;

    // Seconds the splash stays before it fades out.
    static constexpr float kSplashDelay = 0.5f;

    // The running game scene; null before its layout is built and after it is destroyed.
    static GameScene* getInstance();

    // A new engine scene holding a new game scene; null when either cannot be made.
    static engine::Scene* createScene();

    // A new game scene, owned by the autorelease pool; null when it cannot be made.
    static GameScene* create();

    // Deletes the parts it owns and forgets the singleton.
    ~GameScene() override;

    // ----- building and life cycle -----

    // Loads the layout, looks up its nodes, routes the widgets' touches, creates the owned
    // parts and starts the start-up task.
    void loadUI() override;

    // Starts the notifications, "AdsEvent", and the score refresh every 0.5 seconds.
    void onEntryTransitionFinished() override;

    // Stops listening to "AdsEvent" and the notifications.
    void onExit() override;

    // The app went to the background: pause the clock, save when it ran, post GamePaused.
    void onPause(engine::Object* sender) override;

    // The app came back: resume the clock and post GameResumed.
    void onResume(engine::Object* sender) override;

    // The screen was resized (a desktop window): the layout takes the new size, the table is
    // laid out again as for a change of hand (open screens fit themselves).
    void onScreenResized() override;

    // A key was pressed: the desktop's shortcuts (KeyShortcuts), each through the command its
    // button or tap gives. Escape closes the topmost pop-up; the others act on the table, so
    // they are refused under an open pop-up and while cards are dealt, as a touch would be.
    void onKeyPressed(engine::KeyCode key) override;

    // The score-bar listener: GamePaused and GameResumed switch the refresh; MoveMade,
    // GameStarted, GameAbandoned and GameWon refresh while it is on.
    void onEventReceived(SEvent event) override;

    // ----- commands -----

    // A new winnable deal, dealt with animation; dropped while a deal runs.
    void newGame() override;

    // The current deal from its start; dropped while a deal runs or with no move made.
    void replay() override;

    // The deal a deal number names, dealt with animation; dropped while a deal runs or when the
    // number names no deal.
    void playDeal(const std::string& number);

    // The dialog of deal numbers: shows this deal's number and takes one typed on the keyboard
    // (letters, digits, Backspace; Return or its play button deals it, a wrong one is told).
    void askForDealNumber() override;

    // Opens the help screen over the table (from the game menu or F1).
    void openHelp() override;

    // The deal animation alone, with no change to the table.
    void resetAndDeal();

    // The deal animation ended: commands and taps are taken again, the menu comes up.
    void onDealFinished() override;

    // Takes the newest move back with animation, when the session accepts an undo.
    void undo();

    // Plays the newest undone move again with animation, when the session accepts a redo.
    void redo();

    // Plays the greedy rule's next move for the player when the rule wins from here; otherwise
    // starts the complete solver's search on a worker, whose first move of a winning line is
    // then played, and whose proof that the deal is lost (or a search that ran out of time)
    // offers a new game. A hint while the search runs cancels it, as do a move, a new game, a
    // replay, opening a screen or the game menu over the table and leaving the scene; a
    // cancelled search plays nothing.
    void hint();

    // Whether a hint's search is running.
    bool isHintSearching() const { return hintSearch_.isRunning(); }

    // Seconds a hint's search runs before the hint entry shows that it is thinking.
    static constexpr float kThinkingDelay = 0.15f;

    // Finishes the game by itself: every card flies home, then the win panel opens.
    void autofinish();

    // Offers the automatic finish in an alert ("sure" finishes, "cancel" does nothing).
    void showAutofinishMenu();

    // Tells the player, in the game's alert, that the game cannot be saved; play goes on.
    void showSaveFailedAlert();

    // Opens the win panel once per game.
    void showWinMenu() override;

    // Closes the win panel.
    void hideWinView() override;

    // Stores a changed draw mode, shows its picture and posts DrawThreeSet; nothing when the
    // stored mode already equals on.
    void setDrawThree(bool on) override;

    // New games chosen from the game menu since the last win (0 again when a win shows).
    int menuNewGameCount() const override { return newGamesFromMenu_; }
    void setMenuNewGameCount(int count) override { newGamesFromMenu_ = count; }

    // Starts the score sounds of foundation moves from the first again.
    void resetFoundationStreak() override;

    // Asks for an interstitial advertisement that nothing waits for.
    void requestAdvertisement() override;

    // What runs when the win panel has faded in (the application hands in the rating prompt,
    // which lives above this layer); empty runs nothing.
    static void setWinPanelOpened(const std::function<void()>& hook);

    // The end of start-up: resume the clock and post GameResumed.
    void unpause();

    // Shows moves, points and time of the running game (nothing while there is no table).
    void updateScore();

    // The periodic refresh: updateScore while the refresh is on.
    void updateScore(float dt);

    // Switch the score refresh on and off.
    void start();
    void stop();

    // ----- bottom menu and layout -----

    // Slides the bottom menu in, or out (keepTopBarHidden leaves the top bar hidden after it).
    void showMenu();
    void hideMenu(bool keepTopBarHidden);

    // Toggles the bottom menu unless a slide is running.
    void toggleMenu();

    // A card or the stock was tapped: opens a hidden menu, never closes it.
    void showCtrlMenu() override;

    // Shows every entry and the undo entry's state.
    void updateMenu() override;

    // Shows the draw mode's picture on the game entry.
    void updateDraw3();

    // Has the pictures the table shows first (the top bar's and the bottom menu's, the card
    // back, the suits, the foundations' mark) decoded on a thread while the table is taken over
    // under the splash, so that its frames only upload them. Main thread.
    void prepareTablePictures();
    // Has the splash's large picture scaled to the window on a thread while the scene is
    // built: the first frame shows it without scaling it.
    void scaleSplashAhead();

    // The end of start-up presentation: the splash fades out, then GameStarted is posted.
    void initComplete();

    // The touch handler of the table area, the menu entries and buttons, and the win panel's
    // two buttons: on release, the sender's name picks the command.
    void onItemAction(engine::Widget* sender, engine::TouchEventType type);

    // ----- parts -----

    // The owned parts, for the listeners, tests and tools that drive the game from outside;
    // the parts themselves get what they need when they are made.
    GameSession& session() { return session_; }
    TableState& tableState() { return tableState_; }
    Mover& mover() { return *mover_; }
    SLayout* layout() { return &layout_; }
    TableViews& tableViews() { return *tableViews_; }
    StatsManager* statsManager() { return statsManager_; }
    GameInitTask* initTask() { return initTask_; }
    BottomMenu& bottomMenu() { return bottomMenu_; }
    ScoreBar& scoreBar() { return scoreBar_; }

    // Named nodes of the layout (null before loadUI; the splash's also once it has faded).
    engine::Node* splashBgNode() const { return splashBg_; }
    engine::Widget* backgroundNode() const { return background_; }
    engine::Widget* effectsViewNode() const { return effectsView_; }

    // Whether the score bar is refreshed.
    bool isScoreRefreshOn() const { return scoreRefreshOn_; }

protected:
    GameScene();
    template <class T, class... Args>
    friend T* engine::createInitialised(Args&&... args);

private:
    // Has the pictures of the dialogs that end a game (the finish offer and every alert, the
    // win panel) decoded on a thread while the game is played, so that the frame that first
    // shows one has only to put them on screen, and a second later the win panel's made
    // ready at the size it shows at. Once a launch.
    void prepareEndPictures();

    // Removes the faded splash, and lets go of its pictures at the next frame.
    void releaseSplash();

    // The session's play state, which the commands change through its transitions.
    PlayState& state() { return session_.state(); }

    // One routed widget name and its command.
    struct Route {
        const char* name;
        void (GameScene::*command)();
    };
    static const Route kRoutes[];

    // The commands behind the widget names.
    void onTableTap();
    void openStats();
    void openSettings();
    void openGameMenu();
    void onHintEntry();
    void onUndoEntry();
    void onRedoEntry();
    void onWinNewGame();
    void onWinReplay();

    // Asks for the advertisement after the win panel's button; without a Java side to answer,
    // the command follows at once (through "AdsEvent", as the answer would).
    void requestAdThen(bool newGame);

    // "AdsEvent": "newGame" or "replay" starts the command; other words are ignored.
    void onAdsEvent(const std::string& word);

    // The deal of a new game or replay: clock and sound, top bar, the cards gathered and dealt.
    void dealAnimated();

    // Plays a hinted move for the player, counting it towards the advertisement.
    void playHint(MoveInterface* move);

    // Starts the complete solver's search for a hint, and the thinking look after a while.
    void startHintSearch();

    // Ends a hint's search, if one runs, and the thinking look.
    void stopHintSearch();

    // The search's answer: its line's first move, or the alert of a lost deal or of no path found.
    void onHintSearched(const CompleteSolver::Result& result);

    // Vibrates and opens the alert with the message of messageKey, offering a new game.
    void showNewGameAlert(const char* messageKey);

    // Tells the player that what was typed is no deal number.

    // Looks up the layout's nodes and routes their touches.
    void attachLayout(engine::Widget* root);

    // What a tap on the stock does: the draw from it, or the recycle of the waste when it is
    // empty (through the top stock card or the stock spot, whichever the finger would meet).
    void tapStock();

    // Refreshes the hidden bottom menu and slides it in.
    void openMenu();

    // Runs the slide-done bookkeeping of the bottom menu.
    void menuSlideEnded(bool refresh);

    GameSession session_;
    SLayout layout_;
    TableState tableState_;
    Mover* mover_ = nullptr;
    TableViews* tableViews_ = nullptr;
    SettingsManager settingsManager_;
    BottomMenu bottomMenu_;
    ScoreBar scoreBar_;
    GameInitTask* initTask_ = nullptr;
    StatsManager* statsManager_ = nullptr;

    engine::Widget* layoutRoot_ = nullptr;
    engine::Node* splashBg_ = nullptr;
    bool endPicturesPrepared_ = false;
    engine::Node* splashIcon_ = nullptr;
    engine::Widget* background_ = nullptr;
    engine::Widget* effectsView_ = nullptr;
    engine::Node* winView_ = nullptr;
    engine::Node* winViewContent_ = nullptr;
    engine::DrawNode* spots_ = nullptr;
    int newGamesFromMenu_ = 0;
    bool scoreRefreshOn_ = false;
    unsigned long adsListener_ = 0;
    // Last, so that it goes first: its worker is stopped before the rest of the scene.
    HintSearch hintSearch_;
};
