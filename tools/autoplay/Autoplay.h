#pragma once

#include "engine/scene/Node.h"
#include "session/GameEventListener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameApplication;
class GameScene;
namespace engine {
class HeadlessRunner;
class Node;
}

// Drives the real application headless on the virtual clock: launches it on a writable
// directory, waits for the table, taps the bottom menu's hint entry, accepts the automatic
// finish when it is offered, and watches the game's events. Used by the autoplay tool and by
// the end-to-end tests.
class Autoplay : public GameEventListener {
public:
    // Seconds of one frame step: the game's 30 frames per second.
    static constexpr double kFrame = 1.0 / 30.0;

    // What happened so far.
    struct Counts {
        int started = 0;  // GameStarted
        int moves = 0;    // MoveMade
        int won = 0;      // GameWon
        int offers = 0;   // AutofinishOffered
        int abandoned = 0;
    };

    // How a game played by hints ended.
    enum class Ending { Won, NoPath, TooLong, NoTable };

    // An application on writableDirectory, the resources found through the engine's default
    // search path, on a headless view of its own of width x height pixels (design height 1280).
    explicit Autoplay(const std::string& writableDirectory, int width = 720, int height = 1280);

    // The same on a runner whose view is open already (a test fixture's), which stays open.
    Autoplay(engine::HeadlessRunner& openRunner, const std::string& writableDirectory);

    // Ends the game scene, as a process end would, and destroys the application; a view of
    // its own is closed.
    ~Autoplay() override;

    // Launches the application (opening the view first when it is its own) and draws the first
    // frame.
    bool launch();

    // Steps until GameStarted has been posted and the bottom menu has come up, at most
    // seconds of virtual time counted from when the start-up worker's table reaches the card
    // views; false when it did not.
    bool waitForTable(double seconds = 10.0);

    // Advances the virtual clock by seconds, frame by frame.
    void advance(double seconds);

    // A tap at the centre of node (in world coordinates), then one frame.
    void tapNode(engine::Node* node);

    // Taps the hint entry once and lets the move play out; false when the entry is missing.
    bool tapHint();

    // Accepts the automatic-finish offer on screen ("sure"), or declines it ("cancel"); false
    // when none is shown.
    bool acceptOffer();
    bool declineOffer();

    // Whether an alert (the offer or the no-path alert) is on screen.
    bool alertShown() const;

    // Plays by hints until the game is won, accepting the offer when it comes. onStep runs after
    // every hint with the number of hints so far; onOffer once the offer is on screen, before it
    // is accepted; onFinish a moment into the finish's flight.
    template <class Step, class Offer, class Finish>
    Ending playToWin(int maxHints, Step onStep, Offer onOffer, Finish onFinish);

    // Writes the last frame to path; false when it could not.
    bool screenshot(const std::string& path) const;

    // The running scene's game part, or null.
    static GameScene* scene();

    // The first node called name under root, searched depth first.
    static engine::Node* find(engine::Node* root, const std::string& name);

    // The first node of kind T under root (by default the running scene), or null.
    template <class T>
    static T* findKind(engine::Node* root = nullptr);

    // The durations of the frame steps that drew a frame, in milliseconds: on the wall clock,
    // and in the main thread's own CPU time (which other processes on a loaded machine do
    // not lengthen).
    struct FrameTimes {
        std::vector<double> wall;
        std::vector<double> cpu;
    };

    // Starts keeping the durations of every frame step; stopFrameTimes hands them over and
    // stops.
    void startFrameTimes();
    FrameTimes stopFrameTimes();

    // Wall-clock nanoseconds (CLOCK_REALTIME) when GameStarted was first posted; 0 before.
    int64_t firstStartedAt() const { return startedAt; }

    // The virtual clock's seconds (the director's total time) at that moment.
    double firstStartedAtVirtual() const { return startedAtVirtual; }

    // The virtual clock's seconds after the frame step that handed the start-up worker's table
    // to the scene; 0 before waitForTable saw it. The worker's own time is real time, so what
    // follows the hand-over is measured from here.
    double tableTakenAtVirtual() const { return tableTakenVirtual; }

    // Wall-clock nanoseconds now.
    static int64_t wallNanos();

    // The application, for its background and foreground entry points.
    GameApplication& application() { return *app; }

    // The events seen.
    const Counts& counts() const { return seen; }

    // The table's moves, points and time in one line ("moves 12 points 45 time 8000").
    static std::string tableLine();

    void onEventReceived(SEvent event) override;

private:
    // The running scene as a node.
    static engine::Node* runningScene();

    // The positive (or negative) button of the alert on screen, or null.
    engine::Node* alertButton(bool positive) const;

    // Lets the alert on screen finish popping open, then taps one of its buttons.
    bool answerAlert(bool positive);

    // One frame step of dt seconds, timed when frame times are kept.
    void step(double dt);

    std::unique_ptr<engine::HeadlessRunner> ownRunner;
    engine::HeadlessRunner* runner;
    int viewWidth = 720;
    int viewHeight = 1280;
    std::unique_ptr<GameApplication> app;
    Counts seen;
    bool timing = false;
    FrameTimes frameTimes;
    int64_t startedAt = 0;
    double startedAtVirtual = 0.0;
    double tableTakenVirtual = 0.0;
};

template <class T>
T* Autoplay::findKind(engine::Node* root) {
    std::vector<engine::Node*> todo{root ? root : runningScene()};
    while (!todo.empty()) {
        engine::Node* node = todo.back();
        todo.pop_back();
        if (!node)
            continue;
        if (T* found = dynamic_cast<T*>(node))
            return found;
        todo.insert(todo.end(), node->children().begin(), node->children().end());
    }
    return nullptr;
}

template <class Step, class Offer, class Finish>
Autoplay::Ending Autoplay::playToWin(int maxHints, Step onStep, Offer onOffer, Finish onFinish) {
    const int wonBefore = seen.won;
    const int offersBefore = seen.offers;
    for (int hints = 0; hints < maxHints; ++hints) {
        if (!scene())
            return Ending::NoTable;
        if (seen.won > wonBefore)
            return Ending::Won;
        if (alertShown()) {
            if (seen.offers == offersBefore)
                return Ending::NoPath;
            onOffer();
            acceptOffer();
            advance(0.6);
            onFinish();
            advance(12.0);
            return seen.won > wonBefore ? Ending::Won : Ending::TooLong;
        }
        if (!tapHint())
            return Ending::NoTable;
        onStep(hints + 1);
    }
    return seen.won > wonBefore ? Ending::Won : Ending::TooLong;
}
