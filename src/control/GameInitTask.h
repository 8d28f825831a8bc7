#pragma once

#include "engine/image/Image.h"
#include "engine/math/Size.h"
#include "storage/Settings.h"

#include <memory>
#include <string>
#include <pthread.h>
#include <vector>

class BottomMenu;
class GameEventListener;
class GameScene;
class GameSession;
class Mover;
class SettingsManager;
class SLayout;
class StatsManager;
class TableViews;
struct TableState;
namespace engine {
class DrawNode;
class Node;
class Widget;
}

// Brings the game from the splash to a playable table, then stays as the owner of the
// appearance handlers. The slow part (loading or dealing the table, the geometry, the
// listeners, the sounds) runs on a worker thread so the splash keeps drawing; the part that
// builds nodes runs back on the main thread. When no thread can be started the worker's part
// runs on the main thread instead. Owns the six game listeners.
class GameInitTask {
public:
    // Starts a worker: a function of one argument; false when the thread cannot be made.
    using ThreadStarter = bool (*)(pthread_t* thread, void* (*run)(void*), void* argument);

    // The parts of the game scene the task prepares and lays out, handed in when it is made.
    struct Parts {
        GameSession& session;
        SettingsManager& settingsManager;
        SLayout& layout;
        TableState& tableState;
        TableViews& tableViews;
        Mover& mover;
        StatsManager& statsManager;
        BottomMenu& bottomMenu;
        // The table area "effectsView", the pile spots on it and the background picture (each
        // null when the layout file lacks it).
        engine::Node* tableArea;
        engine::DrawNode* spots;
        engine::Widget* background;
    };

    // A task for the scene and its parts, with nothing done yet. The scene takes the commands
    // (menu, clock, splash) and the score refresh.
    GameInitTask(GameScene& scene, const Parts& parts);

    // Waits for a worker still running, then deletes the listeners.
    ~GameInitTask();

    GameInitTask(const GameInitTask&) = delete;
    GameInitTask& operator=(const GameInitTask&) = delete;

    // Main thread: takes the settings and the table area's size and starts the worker
    // (or, when no thread can be started, runs its sequence here). Returns at once.
    void execute();

    // The worker sequence: the table and clock (published together), the geometry, the
    // listeners, the sounds, the analytics; then queues onPostExecute on the main thread.
    void executeOnThread();

    // Creates and registers the six listeners, in their fixed order.
    void attachWhiteboardListeners();

    // Main thread, the frame after the worker: the table's pictures decoded ahead, the
    // background; the pile spots, the menu, the stock spot and the card views follow in the
    // next frames (createCardViewsFrom), then the table is shown (showTable).
    void onPostExecute();

    // The card views a frame makes under the splash.
    static constexpr int kCardViewsPerFrame = 18;

    // Whether the table is on screen: every card view made and in its place, the splash on
    // its way out (before, the table takes no command).
    bool tableShown() const { return shown; }

    // Draws the foundation and tableau pile spots afresh.
    void decorateGameBackground();

    // Registers the scene's score bar for the events that refresh it.
    void installScoreViewUpdater();

    // The appearance handlers: a new table background, card back, card face, hand.
    void handleGameBgSet();
    void handleCardBgSet();
    void handleCardFaceSet();
    void handleLayoutChange();

    // The screen was resized (a desktop window): the table area's new size is taken and the
    // table laid out again as for a change of hand. Before the table is on screen the worker may
    // still be computing the old layout: then it happens once the table is shown.
    void handleScreenResize();

    // The settings taken when the task started.
    const Settings& settingsSnapshot() const { return settings; }

    // The scene's layout once the worker has computed it (null before).
    SLayout* layoutObject() const { return layout; }

    // Whether the worker sequence ran on its own thread (false: on the main thread).
    bool ranOnWorker() const { return onWorker; }

    // The six listeners in registration order (empty before the worker attached them).
    const std::vector<std::unique_ptr<GameEventListener>>& listeners() const { return gameListeners; }

    // Replaces how the worker thread is started (tests use a starter that fails); null brings
    // back the default.
    static void setThreadStarter(ThreadStarter starter);

private:
    // The thread function.
    static void* runWorker(void* task);

    // Makes kCardViewsPerFrame card views from first on (the pile spots, the menu and the
    // stock spot before the first), and asks the next frame for the others, or shows the
    // table once they are all made.
    void createCardViewsFrom(int first);
    // Has the next frame make the card views from first on.
    void createCardViewsLater(int first);

    // The cards in their places, the clock resumed, the score refresh registered, the splash
    // fade; a resize that came before is taken now.
    void showTable();

    // Takes the size of the table area (less the top bar) from the scene's nodes.
    void takeAreaSize();

    // Computes the geometry from the sizes taken in execute.
    void computeLayout();

    // Loads the current table background into the background node, covering the screen.
    void loadBackground();
    // Puts the picture file, cut and reduced to the view's pixels, in the texture cache under
    // its own name (the worker's copy when it made one of that file); false, keeping what was
    // there, when it cannot be read.
    bool loadScaledToView(const std::string& file);
    // Takes the view's size for the background, on the main thread.
    void takeViewSize();

    // What of a background picture file covers a view of visible design units at pixelsPerUnit
    // pixels each: its middle cut to the view's shape, reduced to the view's pixels where it
    // has more; false, with the reason in problem, when the file cannot be read.
    static bool backgroundForView(const std::string& file, const engine::Size& visible, double pixelsPerUnit,
                                  engine::Image& out, std::string& problem);

    GameScene& scene;
    Parts parts;
    SLayout* layout = nullptr;
    Settings settings;
    float areaWidth = 0.0f;
    // The view the background covers, taken on the main thread.
    engine::Size viewSize;
    double viewPixelsPerUnit = 1.0;
    // The background the worker made ready (file name and picture), taken on the main thread.
    std::string workerBackgroundFile;
    engine::Image workerBackground;
    bool workerBackgroundOpaque = false;
    float areaHeight = 0.0f;
    // The top of the bottom menu in the table area: long columns close up above it.
    float menuTop = 0.0f;
    pthread_t worker{};
    bool workerStarted = false;
    bool onWorker = false;
    // Main thread only: the table is on screen; a resize came before it was.
    bool shown = false;
    bool resizeWaiting = false;
    std::vector<std::unique_ptr<GameEventListener>> gameListeners;
    // Lets a completion queued for a task that is gone find out and do nothing.
    std::shared_ptr<GameInitTask*> self;
};
