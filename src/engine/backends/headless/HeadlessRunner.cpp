/*
 * Wraps the shared Director for runs without a window. Opening creates a view, holds a reference
 * to it and installs it in the director; scenes, steps and touches then go straight to the
 * director, while resizing and reading frames go to the view. Closing undoes the installation.
 */
#include "engine/backends/headless/HeadlessRunner.h"

#include "engine/backends/headless/HeadlessView.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

HeadlessRunner::~HeadlessRunner() {
    close();
}

bool HeadlessRunner::open(int width, int height, float designHeight, RenderDriver driver) {
    close();
    DisplayConfig config;
    config.width = width;
    config.height = height;
    config.driver = driver;
    view_ = HeadlessView::create(config);
    if (!view_)
        return false;
    // create returns an autoreleased view; this reference keeps it alive until close.
    view_->retain();
    Director* director = Director::instance();
    director->setView(view_);
    // The design width follows the surface's shape: 720 x 1280 with a design height of 960 gives
    // 540 x 960.
    director->setDesignResolution(Size(static_cast<float>(width) * designHeight / height, designHeight),
                                  ResolutionPolicy::FixedHeight);
    return true;
}

void HeadlessRunner::resize(int width, int height) {
    if (view_)
        view_->resize(width, height);
}

void HeadlessRunner::close() {
    if (!view_)
        return;
    Director* director = Director::instance();
    // A view someone else has installed since is left in place. Ours is detached before the
    // release, so the director is not left pointing at it.
    if (director->view() == view_)
        director->setView(nullptr);
    view_->release();
    view_ = nullptr;
}

void HeadlessRunner::run(Scene* scene) {
    Director* director = Director::instance();
    if (director->runningScene())
        director->replaceScene(scene);
    else
        director->runFirstScene(scene);
    director->step(0.0);
}

void HeadlessRunner::step(double dt) {
    Director::instance()->step(dt);
}

void HeadlessRunner::stepFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i)
        step(dt);
}

bool HeadlessRunner::touchBegan(float x, float y) {
    return Director::instance()->input().touchBegan(0, Vec2(x, y));
}

void HeadlessRunner::touchMoved(float x, float y) {
    Director::instance()->input().touchMoved(0, Vec2(x, y));
}

void HeadlessRunner::touchEnded(float x, float y) {
    Director::instance()->input().touchEnded(0, Vec2(x, y));
}

void HeadlessRunner::touchCancelled() {
    Director::instance()->input().touchCancelled(0);
}

// No step runs between the two touches, so the clock stands still during a tap.
void HeadlessRunner::tap(float x, float y) {
    touchBegan(x, y);
    touchEnded(x, y);
}

// False while closed, as in readFrame.
bool HeadlessRunner::screenshot(const std::string& path) const {
    return view_ && view_->saveScreenshot(path);
}

bool HeadlessRunner::readFrame(std::vector<unsigned char>& rgba, int& width, int& height) const {
    return view_ && view_->readFrame(rgba, width, height);
}

} // namespace engine
