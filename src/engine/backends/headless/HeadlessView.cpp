#include "engine/backends/headless/HeadlessView.h"

#include "engine/director/Director.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDrawer.h"
#include "engine/scene/Scene.h"

#include <SDL.h>

#include <cstdio>
#include <new>

namespace engine {

namespace {

// An offscreen GL surface is never presented, and a driver that draws lazily (Mesa's software
// rasteriser) keeps every frame's buffers until it is told to draw them: without this the
// memory of a long headless run grows by megabytes a frame.
void finishGlDrawing(const std::string& driver) {
    if (driver != "opengl")
        return;
    using GlCall = void (*)();
    // Looked up each time: the GL library may be unloaded and loaded again between views.
    const GlCall finish = reinterpret_cast<GlCall>(SDL_GL_GetProcAddress("glFinish"));
    if (finish)
        finish();
}

} // namespace

HeadlessView::HeadlessView(const std::string& name) : View(name) {}

HeadlessView::~HeadlessView() = default;

HeadlessView* HeadlessView::create(const DisplayConfig& config) {
    HeadlessView* view = new (std::nothrow) HeadlessView(config.title);
    if (view && view->init(config)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool HeadlessView::init(const DisplayConfig& config) {
    display_ = Display::create(Display::Kind::Headless);
    if (!display_->open(config)) {
        std::fprintf(stderr, "headless: %s\n", display_->lastError().c_str());
        return false;
    }
    return true;
}

Renderer* HeadlessView::renderer() const {
    return display_ ? display_->renderer() : nullptr;
}

void HeadlessView::resize(int width, int height) {
    if (!display_)
        return;
    display_->resize(width, height);
    Director::instance()->setFrameSize(frameSize());
}

std::string HeadlessView::driverName() const {
    Renderer* r = renderer();
    return r ? r->driverName() : std::string();
}

Renderer* HeadlessView::rendererForNextFrame() {
    syncDesignSize();
    return renderer();
}

void HeadlessView::syncDesignSize() {
    Renderer* r = renderer();
    const Director* director = Director::instance();
    if (r && director->scaleX() > 0 && director->scaleY() > 0)
        r->setDesignSize(r->pixelWidth() / director->scaleX(), r->pixelHeight() / director->scaleY());
}

Size HeadlessView::frameSize() const {
    Renderer* r = renderer();
    if (!r)
        return Size();
    return Size(static_cast<float>(r->pixelWidth()), static_cast<float>(r->pixelHeight()));
}

void HeadlessView::render(Scene* scene) {
    Renderer* r = renderer();
    if (!r)
        return;
    syncDesignSize();
    RectList area;
    const bool partial = Director::instance()->redrawArea(area);
    SceneDrawer::drawFrame(*r, scene, RgbaF(0.0f, 0.0f, 0.0f, 1.0f), partial ? &area : nullptr);
    r->endFrame();
    // The frame is not presented: it stays in the back buffer for screenshots. Flushing hands
    // the queued drawing to the GPU so nothing piles up between frames.
    SDL_RenderFlush(r->sdlRenderer());
    finishGlDrawing(r->driverName());
    drawn_ = true;
}

bool HeadlessView::readFrame(std::vector<unsigned char>& rgba, int& width, int& height) const {
    Renderer* r = renderer();
    return drawn_ && r && r->readPixels(rgba, width, height);
}

bool HeadlessView::saveScreenshot(const std::string& path) const {
    Renderer* r = renderer();
    return drawn_ && r && r->savePng(path);
}

} // namespace engine
