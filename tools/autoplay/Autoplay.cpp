#include "Autoplay.h"

#include "app/GameApplication.h"
#include "control/GameScene.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "model/STable.h"
#include "screens/AlertView.h"
#include "session/GameEvent.h"

#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <utility>

Autoplay::Autoplay(const std::string& writableDirectory, int width, int height)
    : Autoplay(*new engine::HeadlessRunner(), writableDirectory) {
    ownRunner.reset(runner);
    viewWidth = width;
    viewHeight = height;
}

Autoplay::Autoplay(engine::HeadlessRunner& openRunner, const std::string& writableDirectory)
    : runner(&openRunner), app(new GameApplication(GameApplication::Places{writableDirectory, {}})) {
    GameEvent::addListener(this, {GameStarted, MoveMade, GameWon, GameAbandoned, AutofinishOffered});
}

Autoplay::~Autoplay() {
    if (ownRunner) {
        engine::Director::instance()->reset();
        runner->close();
    } else if (runner->view()) {
        // An empty scene replaces the game's, which goes with everything it registered.
        runner->run(engine::Scene::create());
    }
    app.reset();
    GameEvent::destroy();
}

bool Autoplay::launch() {
    app->initContextAttributes();
    if (ownRunner && !runner->open(viewWidth, viewHeight, GameApplication::kDesignHeight))
        return false;
    if (!app->onLaunchFinished())
        return false;
    runner->step(0);
    return scene() != nullptr;
}

bool Autoplay::waitForTable(double seconds) {
    // The start-up worker takes real time, while frames at rest take next to none: the virtual
    // seconds count from the frame that takes the worker's table over to the card views
    // (giving up after a real minute).
    const int64_t giveUp = wallNanos() + 60 * 1000000000LL;
    for (double t = 0; t < seconds;) {
        GameScene* game = scene();
        if (seen.started > 0 && game && game->bottomMenu().isShown() && !game->session().state().menuAnimating())
            return true;
        const bool taken = game && game->tableState().table();
        step(kFrame);
        game = scene();
        if (!taken && game && game->tableState().table())
            tableTakenVirtual = engine::Director::instance()->totalTime();
        if (game && game->tableState().table())
            t += kFrame;
        else if (wallNanos() > giveUp)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void Autoplay::advance(double seconds) {
    for (double t = kFrame / 2; t < seconds; t += kFrame)
        step(kFrame);
}

namespace {

// The calling thread's CPU time in nanoseconds.
int64_t threadCpuNanos() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

void Autoplay::step(double dt) {
    const int64_t before = timing ? wallNanos() : 0;
    const int64_t cpuBefore = timing ? threadCpuNanos() : 0;
    const uint64_t drawn = engine::Director::instance()->drawnFrameCount();
    runner->step(dt);
    // Only the steps that drew a frame: a step at rest costs next to nothing.
    if (timing && engine::Director::instance()->drawnFrameCount() > drawn) {
        frameTimes.wall.push_back((wallNanos() - before) / 1e6);
        frameTimes.cpu.push_back((threadCpuNanos() - cpuBefore) / 1e6);
    }
}

void Autoplay::startFrameTimes() {
    frameTimes = FrameTimes();
    timing = true;
}

Autoplay::FrameTimes Autoplay::stopFrameTimes() {
    timing = false;
    return std::move(frameTimes);
}

int64_t Autoplay::wallNanos() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void Autoplay::tapNode(engine::Node* node) {
    if (!node)
        return;
    const engine::Size size = node->contentSize();
    const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    runner->tap(centre.x, centre.y);
    // Timed as any other: the frame a tap starts is one the player sees.
    step(0);
}

bool Autoplay::tapHint() {
    GameScene* game = scene();
    engine::Node* entry = game ? game->bottomMenu().entry(BottomMenu::Hint) : nullptr;
    if (!entry)
        return false;
    // A hidden menu comes up with a tap on the table area first.
    if (!game->bottomMenu().isShown()) {
        tapNode(game->effectsViewNode());
        advance(0.3);
    }
    tapNode(entry);
    // A hint the greedy rule cannot give is searched on a worker in real time: frames go on
    // until its answer is in (the search gives up within its budget).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (game->isHintSearching() && std::chrono::steady_clock::now() < giveUp) {
        advance(0.05);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        game = scene();
        if (!game)
            return false;
    }
    advance(0.7);
    return true;
}

bool Autoplay::alertShown() const {
    return findKind<AlertView>() != nullptr;
}

engine::Node* Autoplay::alertButton(bool positive) const {
    AlertView* alert = findKind<AlertView>();
    if (!alert)
        return nullptr;
    if (!positive)
        return alert->negativeButton();
    return alert->positiveButton() && alert->positiveButton()->isVisible() ? alert->positiveButton()
                                                                            : alert->singlePositiveButton();
}

bool Autoplay::answerAlert(bool positive) {
    engine::Node* button = alertButton(positive);
    if (!button)
        return false;
    // Let the alert finish popping open, so the button is where it is drawn.
    advance(0.4);
    tapNode(button);
    return true;
}

bool Autoplay::acceptOffer() {
    return answerAlert(true);
}

bool Autoplay::declineOffer() {
    return answerAlert(false);
}

bool Autoplay::screenshot(const std::string& path) const {
    return runner->screenshot(path);
}

engine::Node* Autoplay::runningScene() {
    return engine::Director::instance()->runningScene();
}

GameScene* Autoplay::scene() {
    return GameScene::getInstance();
}

engine::Node* Autoplay::find(engine::Node* root, const std::string& name) {
    if (!root)
        return nullptr;
    if (root->name() == name)
        return root;
    for (engine::Node* child : root->children())
        if (engine::Node* found = find(child, name))
            return found;
    return nullptr;
}

std::string Autoplay::tableLine() {
    GameScene* game = scene();
    const STable* table = game ? game->session().table() : nullptr;
    if (!table)
        return "no table";
    return "moves " + std::to_string(table->getMoveCount()) + " points " + std::to_string(table->getPoints()) +
           " time " + std::to_string(table->getTime());
}

void Autoplay::onEventReceived(SEvent event) {
    switch (event) {
    case GameStarted:
        if (seen.started++ == 0) {
            startedAt = wallNanos();
            startedAtVirtual = engine::Director::instance()->totalTime();
        }
        break;
    case MoveMade: ++seen.moves; break;
    case GameWon: ++seen.won; break;
    case GameAbandoned: ++seen.abandoned; break;
    case AutofinishOffered: ++seen.offers; break;
    default: break;
    }
}
