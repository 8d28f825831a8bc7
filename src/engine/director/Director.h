#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/director/EdgeInsets.h"
#include "engine/director/ResolutionPolicy.h"
#include "engine/events/CustomEventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/InputDispatcher.h"
#include "engine/math/Rect.h"
#include "engine/math/RectList.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scheduler/Scheduler.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace engine {

class Scene;
class View;

// Runs the engine: holds the running scene and the engine's services (actions, scheduler,
// input, notifications, custom events), the screen geometry (frame size, design resolution,
// visible and safe areas, content scale), and drives time. step(dt) is one frame step with a
// given delta, which tests and the headless runner call with a virtual clock; runLoop() calls
// it with the wall clock. Main thread only, except Scheduler::runOnMainThread.
//
// One frame step, in order: a pending scene replacement takes effect; the main-thread queue
// runs; scheduled functions run; actions advance; the view (if any) draws the running scene
// when something on screen changed since the frame it drew last; the autorelease pool is
// drained. Actions run during the step (or by a touch handled before it) first advance at the
// next step; see ActionManager.
//
// A frame is drawn when anything visible recorded a change through ScreenChanges since the
// last drawn one (node state, children, pictures, another running scene, the screen's
// geometry) or when the view asked for one (exposed, resized, restored); otherwise the view
// keeps the last frame on screen. A frame of changed nodes only renews the part of the screen
// they were and are in (redrawArea).
class Director {
public:
    // Posted (with no object) when a new frame size changes the fitted design size, as when
    // the player resizes the window: the visible size is new and screens lay themselves out
    // again from it.
    static constexpr const char* kScreenResizedNotification = "screenResized";

    // The one director of the process (never destroyed).
    static Director* instance();

    // ----- services -----

    // The engine's services, one of each per process.
    ActionManager& actions() { return actions_; }
    Scheduler& scheduler() { return scheduler_; }
    InputDispatcher& input() { return input_; }
    NotificationCenter& notifications() { return notifications_; }
    CustomEventDispatcher& customEvents() { return customEvents_; }

    // ----- scenes -----

    // The scene that is running, or null.
    Scene* runningScene() const { return running_; }

    // Runs scene (retained): at once when no scene is running, otherwise as replaceScene.
    void runFirstScene(Scene* scene);

    // Replaces the running scene at the start of the next frame step: the old one exits, is
    // cleaned up and released; the new one enters and finishes its entry.
    void replaceScene(Scene* scene);

    // ----- view and frame -----

    // The drawing surface, or null (then nothing is drawn).
    View* view() const { return view_; }

    // Sets the drawing surface (retained) and takes its frame size; its first step draws.
    void setView(View* view);

    // Makes the next frame step draw even when nothing changed: the view lost its pixels
    // (exposed, resized, restored from the background).
    void requestRedraw() { redrawWanted_ = true; }

    // Seconds between frames of the wall-clock loop (default 1/60).
    double frameInterval() const { return frameInterval_; }
    void setFrameInterval(double seconds);

    // The ratio of resource pixels to design units (default 1).
    float contentScaleFactor() const { return contentScale_; }
    void setContentScaleFactor(float factor) { contentScale_ = factor > 0 ? factor : 1.0f; }

    // Whether the renderer should show a frame-rate overlay (default false).
    bool isFrameRateOverlayShown() const { return frameRateOverlay_; }
    void setFrameRateOverlay(bool shown) { frameRateOverlay_ = shown; }

    // ----- screen geometry -----

    // The screen (surface) size in pixels; the view sets it. Recomputes the design resolution
    // and posts kScreenResizedNotification when the fitted design size changed (the first
    // frame size a view brings is no change).
    void setFrameSize(const Size& pixels);
    const Size& frameSize() const { return frameSize_; }

    // Fits a design resolution to the screen. FixedHeight: the scale is screen height / design
    // height and the design width becomes screen width / scale, rounded up (1080 x 2340 with a
    // design of 720 x 1280 gives 591 x 1280). Without a frame size the design size is used as
    // it is, at scale 1.
    void setDesignResolution(const Size& design, ResolutionPolicy policy);

    // The design size after fitting.
    const Size& designSize() const { return designSize_; }

    // Pixels per design unit along x and y.
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }

    // The visible part of the design area: its size and lower-left corner.
    Size visibleSize() const { return designSize_; }
    Vec2 visibleOrigin() const { return {0.0f, 0.0f}; }
    Rect visibleRect() const { return Rect(visibleOrigin(), visibleSize()); }

    // Screen cut-outs (notch, rounded corners, system bars) in design units; the platform sets
    // them (default none).
    void setSafeAreaInsets(const EdgeInsets& insets) { safeInsets_ = insets; }
    const EdgeInsets& safeAreaInsets() const { return safeInsets_; }

    // The visible area less the safe-area insets.
    Rect safeAreaRect() const;

    // A pixel location with the origin at the top-left of the screen, in design coordinates.
    Vec2 screenToDesign(const Vec2& pixel) const;

    // ----- time -----

    // One frame step with dt seconds (see the class comment). Runs whether or not drawing is
    // stopped; the wall-clock loop is what stopping holds.
    void step(double dt);

    // Stops the drawing loop: runLoop keeps handling the view's events (resting until the next
    // one) but makes no frame step.
    void stopDrawing();

    // Restarts it; the first delta after a restart does not include the stopped time.
    void startDrawing();

    // Whether the drawing loop is making frame steps.
    bool isAnimating() const { return animating_; }

    // The wall-clock loop: handles the view's events and makes frame steps until the view
    // closes or endLoop is called. Returns at once without a view. While something moves (an
    // action runs, a function runs every step, a change waits to be drawn) the steps come one
    // frame interval apart; at rest the loop sleeps in the view until the next scheduled
    // function is due, a task is queued for the main thread or an event arrives.
    void runLoop();

    // Asks runLoop to return after the current frame; sent while no loop runs, it makes the
    // next runLoop return before its first frame. Safe from any thread.
    void endLoop();

    // Frame steps made, and the sum of their deltas.
    uint64_t frameCount() const { return frames_; }
    double totalTime() const { return totalTime_; }

    // Frames the view has drawn (steps with nothing new on screen draw none).
    uint64_t drawnFrameCount() const { return drawnFrames_; }

    // For the view drawing a frame: true when only the parts in area (design units) changed
    // since the last frame and the rest of the screen may be kept; false when the whole frame
    // is drawn.
    bool redrawArea(RectList& area) const;

    // Ends the running scene, drops the pending one and the view, clears every service, drains
    // the autorelease pool and restores the default settings (tests start from here).
    void reset();

private:
    Director();
    void applyPendingScene();
    void endScene(Scene* scene);
    void fitDesignResolution();
    bool screenChanged() const;
    void drawFrame();
    // Seconds the loop may rest after a step before the next one has work: 0 while something
    // moves, infinity when only an event can bring work.
    double secondsOfRest() const;
    // Ends the rest of the loop; safe from any thread.
    void wakeLoop();

    ActionManager actions_;
    Scheduler scheduler_;
    InputDispatcher input_;
    NotificationCenter notifications_;
    CustomEventDispatcher customEvents_;

    Scene* running_ = nullptr;
    Scene* pending_ = nullptr;
    View* view_ = nullptr;

    double frameInterval_ = 1.0 / 60.0;
    float contentScale_ = 1.0f;
    bool frameRateOverlay_ = false;

    Size frameSize_;
    Size requestedDesign_;
    ResolutionPolicy policy_ = ResolutionPolicy::FixedHeight;
    Size designSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    EdgeInsets safeInsets_;

    bool animating_ = true;
    bool clockRestart_ = false;
    std::atomic<bool> loopEnding_{false};
    // The view that other threads wake (the view while one is set), under its own lock.
    std::mutex wakeMutex_;
    View* wakeView_ = nullptr;
    uint64_t frames_ = 0;
    double totalTime_ = 0.0;

    // Frames drawn, and the change count the last one was drawn at.
    uint64_t drawnFrames_ = 0;
    uint64_t drawnGeneration_ = 0;
    bool redrawWanted_ = true;
    // The part of the screen the frame being drawn renews, unless it renews all of it.
    RectList redrawArea_;
    bool partialRedraw_ = false;
};

} // namespace engine
