#include "engine/director/Director.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScreenChanges.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace engine {

namespace {

// x rounded up, where values within a millionth of a whole number count as that number.
float roundUp(double x) {
    const double nearest = std::round(x);
    return static_cast<float>(std::fabs(x - nearest) < 1e-6 ? nearest : std::ceil(x));
}

} // namespace

Director::Director() {
    scheduler_.setQueueListener([this] { wakeLoop(); });
}

Director* Director::instance() {
    // Never destroyed: nodes released at process exit must still find their services.
    static Director* director = new Director;
    return director;
}

void Director::runFirstScene(Scene* scene) {
    if (!scene)
        return;
    if (running_ || pending_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    running_ = scene;
    ScreenChanges::markAll();
    running_->onEnter();
    running_->onEntryTransitionFinished();
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == pending_)
        return;
    scene->retain();
    if (pending_)
        pending_->release();
    pending_ = scene;
}

void Director::applyPendingScene() {
    if (!pending_)
        return;
    Scene* next = pending_;
    pending_ = nullptr;
    if (next == running_) {
        next->release();
        return;
    }
    Scene* old = running_;
    running_ = nullptr;
    if (old)
        endScene(old);
    running_ = next;
    ScreenChanges::markAll();
    running_->onEnter();
    running_->onEntryTransitionFinished();
}

void Director::endScene(Scene* scene) {
    scene->onExit();
    scene->cleanup();
    scene->release();
}

void Director::setView(View* view) {
    if (view == view_)
        return;
    if (view)
        view->retain();
    {
        // Before the old view goes, so that no other thread wakes it afterwards.
        std::lock_guard<std::mutex> lock(wakeMutex_);
        wakeView_ = view;
    }
    if (view_)
        view_->release();
    view_ = view;
    redrawWanted_ = true;
    if (view_)
        setFrameSize(view_->frameSize());
}

void Director::setFrameInterval(double seconds) {
    if (seconds > 0)
        frameInterval_ = seconds;
}

void Director::setFrameSize(const Size& pixels) {
    const bool hadFrame = frameSize_.width > 0 && frameSize_.height > 0;
    const Size before = designSize_;
    frameSize_ = pixels;
    fitDesignResolution();
    if (hadFrame && !(designSize_ == before))
        notifications_.post(kScreenResizedNotification);
}

void Director::setDesignResolution(const Size& design, ResolutionPolicy policy) {
    requestedDesign_ = design;
    policy_ = policy;
    fitDesignResolution();
}

void Director::fitDesignResolution() {
    // Every node is placed in design units: a new fit moves everything on screen.
    ScreenChanges::markAll();
    const double fw = frameSize_.width, fh = frameSize_.height;
    const double dw = requestedDesign_.width, dh = requestedDesign_.height;
    designSize_ = requestedDesign_;
    scaleX_ = scaleY_ = 1.0f;
    if (fw <= 0 || fh <= 0 || dw <= 0 || dh <= 0) {
        if (dw <= 0 || dh <= 0)
            designSize_ = frameSize_;
        return;
    }
    switch (policy_) {
    case ResolutionPolicy::ExactFit:
        scaleX_ = static_cast<float>(fw / dw);
        scaleY_ = static_cast<float>(fh / dh);
        break;
    case ResolutionPolicy::FixedHeight:
        // Width from the exact ratio, not from the rounded scale, so 720 x 1280 stays 720.
        designSize_.width = roundUp(fw * dh / fh);
        scaleX_ = scaleY_ = static_cast<float>(fh / dh);
        break;
    case ResolutionPolicy::FixedWidth:
        designSize_.height = roundUp(fh * dw / fw);
        scaleX_ = scaleY_ = static_cast<float>(fw / dw);
        break;
    }
}

Rect Director::safeAreaRect() const {
    const Rect v = visibleRect();
    return Rect(v.minX() + safeInsets_.left, v.minY() + safeInsets_.bottom,
                v.size.width - safeInsets_.left - safeInsets_.right,
                v.size.height - safeInsets_.top - safeInsets_.bottom);
}

Vec2 Director::screenToDesign(const Vec2& pixel) const {
    const float fh = frameSize_.height > 0 ? frameSize_.height : designSize_.height * scaleY_;
    return {pixel.x / scaleX_, (fh - pixel.y) / scaleY_};
}

void Director::step(double dt) {
    if (dt < 0)
        dt = 0;
    actions_.beginFrame();
    applyPendingScene();
    scheduler_.update(dt);
    // Sounds that ended hand back their channels and run their call-backs on this thread.
    AudioEngine::updateInstance();
    actions_.update(dt);
    if (view_ && screenChanged())
        drawFrame();
    AutoreleasePool::instance().drain();
    actions_.endFrame();
    ++frames_;
    totalTime_ += dt;
}

bool Director::screenChanged() const {
    return redrawWanted_ || ScreenChanges::generation() != drawnGeneration_;
}

void Director::drawFrame() {
    // Taken before drawing, so that a change made while drawing is not lost.
    RectList area;
    const bool partial = ScreenChanges::takeArea(running_, area) && !redrawWanted_;
    redrawWanted_ = false;
    drawnGeneration_ = ScreenChanges::generation();
    // Changes to nodes that are not drawn (hidden, empty) leave the screen as it is.
    if (partial && area.empty())
        return;
    partialRedraw_ = partial;
    redrawArea_ = area;
    view_->render(running_);
    partialRedraw_ = false;
    ++drawnFrames_;
}

bool Director::redrawArea(RectList& area) const {
    if (partialRedraw_)
        area = redrawArea_;
    return partialRedraw_;
}

void Director::stopDrawing() {
    animating_ = false;
}

void Director::startDrawing() {
    if (!animating_)
        clockRestart_ = true;
    animating_ = true;
}

void Director::endLoop() {
    loopEnding_ = true;
    wakeLoop();
}

void Director::wakeLoop() {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    if (wakeView_)
        wakeView_->wake();
}

double Director::secondsOfRest() const {
    if (!animating_)
        return std::numeric_limits<double>::infinity();
    if (pending_ || screenChanged() || actions_.hasAdvancingActions())
        return 0.0;
    return scheduler_.secondsUntilDue();
}

void Director::runLoop() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    // The request is taken when the loop sees it, so one sent before the loop starts ends it
    // before its first frame and the next runLoop starts afresh.
    while (view_ && !loopEnding_.exchange(false)) {
        // The frame begins with its events: what a touch starts is shown from this frame on.
        actions_.beginFrame();
        if (!view_->processEvents()) {
            actions_.endFrame();
            break;
        }
        const Clock::time_point now = Clock::now();
        if (clockRestart_) {
            last = now;
            clockRestart_ = false;
        }
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (animating_) {
            step(dt);
        } else {
            AutoreleasePool::instance().drain();
            actions_.endFrame();
        }
        const double rest = secondsOfRest();
        if (rest > 0)
            view_->waitForEvents(rest - std::chrono::duration<double>(Clock::now() - now).count());
        // An event that ends the rest early still waits for the frame interval.
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(frameInterval_)));
    }
}

void Director::reset() {
    if (pending_) {
        pending_->release();
        pending_ = nullptr;
    }
    if (Scene* old = running_) {
        running_ = nullptr;
        endScene(old);
    }
    setView(nullptr);
    input_.clear();
    actions_.clear();
    scheduler_.clear();
    notifications_.clear();
    customEvents_.clear();
    AutoreleasePool::instance().drain();
    frameInterval_ = 1.0 / 60.0;
    contentScale_ = 1.0f;
    frameRateOverlay_ = false;
    frameSize_ = Size();
    requestedDesign_ = Size();
    policy_ = ResolutionPolicy::FixedHeight;
    designSize_ = Size();
    scaleX_ = scaleY_ = 1.0f;
    safeInsets_ = EdgeInsets();
    animating_ = true;
    clockRestart_ = false;
    loopEnding_ = false;
    frames_ = 0;
    totalTime_ = 0.0;
    drawnFrames_ = 0;
    redrawWanted_ = true;
}

} // namespace engine
