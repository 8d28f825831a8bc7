/*
 * Drives one window for the frame loop: processEvents turns display events into director input,
 * application calls and size changes, and render draws the scene and presents it. The renderer's
 * design size is derived from its pixel size and the director's scale, so it is set again before
 * events are read, after a resize and before drawing. The display is created during init and must
 * exist before events are processed, waited for or woken, which is why views are made through
 * create.
 */
#include "engine/backends/sdl/WindowView.h"

#include "engine/backends/PlatformView.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDrawer.h"
#include "engine/scene/Scene.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace engine {

namespace {

// Letters and digits are mapped by offset, so SDLK_c becomes A + 2. This needs the KeyCode values
// for A to Z and for Digit0 to Digit9 to stay consecutive and in order.
KeyCode toKeyCode(int sdlKey) {
    switch (sdlKey) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_MENU:
        return KeyCode::Menu;
    case SDLK_RETURN:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_F1:
        return KeyCode::F1;
    default:
        if (sdlKey >= SDLK_a && sdlKey <= SDLK_z)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKey - SDLK_a));
        if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (sdlKey - SDLK_0));
        // SDL places keypad 0 after keypad 9, so this range starts at Digit1 and zero needs its
        // own test below.
        if (sdlKey >= SDLK_KP_1 && sdlKey <= SDLK_KP_9)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (sdlKey - SDLK_KP_1));
        if (sdlKey == SDLK_KP_0)
            return KeyCode::Digit0;
        if (sdlKey == SDLK_BACKSPACE)
            return KeyCode::Backspace;
        return KeyCode::Unknown;
    }
}

} // namespace

WindowView::WindowView(const std::string& name) : View(name) {}

// The body runs before display_ is destroyed, so the window's place can still be read here.
WindowView::~WindowView() {
    // The place the window leaves, for the platform to bring it back there next time.
    if (display_ && display_->isOpen())
        PlatformView::rememberWindowPlace(display_->place());
}

WindowView* WindowView::create(const DisplayConfig& config) {
    WindowView* view = new (std::nothrow) WindowView(config.title);
    // Only a view whose init succeeded goes to autorelease. A failed one is deleted directly
    // below, so it never has two owners; deleting null after a failed allocation does nothing.
    if (view && view->init(config)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool WindowView::init(const DisplayConfig& config) {
    // SDL reads these attributes when it creates an OpenGL window and context, so they must be set
    // before the display is opened.
    const ContextAttributes& attrs = View::contextAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    // With a count of zero, SDL's multisample settings are left as they were.
    if (attrs.multisampleCount > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisampleCount);
    }
    display_ = Display::create(Display::Kind::Window);
    if (!display_->open(config)) {
        std::fprintf(stderr, "window: %s\n", display_->lastError().c_str());
        return false;
    }
    // SDL's own double-click time (its hint, in milliseconds) when the desktop sets one.
    if (const char* ms = SDL_GetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME))
        Director::instance()->input().setDoubleClickInterval(std::atof(ms) / 1000.0);
    return true;
}

Renderer* WindowView::renderer() const {
    return display_ ? display_->renderer() : nullptr;
}

Renderer* WindowView::rendererForNextFrame() {
    syncDesignSize();
    return renderer();
}

// The size is in pixels, not design units, and is empty while there is no renderer.
Size WindowView::frameSize() const {
    Renderer* r = renderer();
    if (!r)
        return Size();
    return Size(static_cast<float>(r->pixelWidth()), static_cast<float>(r->pixelHeight()));
}

bool WindowView::processEvents() {
    syncDesignSize();
    bool keepRunning = true;
    std::vector<DisplayEvent> events;
    bool resized = true;
    // A batch that ends in Resized is handled before polling again, so later events are read with
    // the new sizes in place. For example, a move followed by a resize causes another poll, and an
    // empty batch or one ending in a move stops the loop.
    while (resized) {
        events.clear();
        display_->pollEvents(events);
        resized = !events.empty() && events.back().kind == DisplayEvent::Kind::Resized;
        // Passing the earlier result back in keeps a close request from one batch in force through
        // the next.
        keepRunning = handle(events, keepRunning);
    }
    return keepRunning;
}

bool WindowView::handle(const std::vector<DisplayEvent>& events, bool keepRunning) {
    Director* director = Director::instance();
    for (const DisplayEvent& e : events) {
        switch (e.kind) {
        case DisplayEvent::Kind::TouchBegan:
            // The mouse is a single pointer, so began, moved, ended and cancelled all use touch id
            // 0.
            director->input().touchBegan(0, Vec2(e.x, e.y));
            break;
        case DisplayEvent::Kind::TouchMoved:
            director->input().touchMoved(0, Vec2(e.x, e.y));
            break;
        case DisplayEvent::Kind::TouchEnded:
            director->input().touchEnded(0, Vec2(e.x, e.y));
            break;
        case DisplayEvent::Kind::TouchCancelled:
            director->input().touchCancelled(0);
            break;
        case DisplayEvent::Kind::Scrolled:
            director->input().scrolled(Vec2(e.x, e.y), e.notches);
            break;
        case DisplayEvent::Kind::KeyPressed:
            // F11 is the desktop's key for full screen; the resize that follows lays the
            // scene out again.
            if (e.key == SDLK_F11 && e.modifiers.none()) {
                display_->setFullScreen(!display_->isFullScreen());
                break;
            }
            // F11 held with a modifier also comes here and is passed on as Unknown.
            director->input().keyPressed(toKeyCode(e.key), e.modifiers);
            break;
        case DisplayEvent::Kind::KeyReleased:
            director->input().keyReleased(toKeyCode(e.key), e.modifiers);
            break;
        case DisplayEvent::Kind::EnteredBackground:
            enterBackground();
            break;
        case DisplayEvent::Kind::EnteringForeground:
            if (Application* app = Application::instance())
                app->enterForeground();
            director->requestRedraw();
            break;
        case DisplayEvent::Kind::Resized:
            // The order matters: the renderer takes its new output size first because frameSize
            // reads it, then the director gets that size, and only then can the design size follow
            // from the director's scale.
            if (Renderer* r = renderer())
                r->updateOutputSize();
            director->setFrameSize(frameSize());
            syncDesignSize();
            director->requestRedraw();
            break;
        case DisplayEvent::Kind::Exposed:
            // The window manager lost the window's pixels: show the last frame again.
            director->requestRedraw();
            break;
        case DisplayEvent::Kind::QuitRequested:
            // The loop ends; leaving it sends the application to the background, which saves.
            keepRunning = false;
            break;
        }
    }
    return keepRunning;
}

void WindowView::enterBackground() {
    if (Application* app = Application::instance())
        app->enterBackground();
}

void WindowView::resize(int width, int height) {
    if (display_)
        display_->resize(width, height);
}

void WindowView::waitForEvents(double seconds) {
    display_->waitForEvents(seconds);
}

void WindowView::wake() {
    display_->wake();
}

std::string WindowView::clipboardText() const {
    return display_ ? display_->clipboardText() : View::clipboardText();
}

void WindowView::setClipboardText(const std::string& text) {
    if (!display_ || !display_->setClipboardText(text))
        View::setClipboardText(text);
}

void WindowView::syncDesignSize() {
    // At 1280 x 720 pixels and a scale of 2 on both axes, the design size is 640 x 360. A scale of
    // zero or less would make the division meaningless, so the previous design size stays.
    Renderer* r = renderer();
    const Director* director = Director::instance();
    // Design units map onto the pixels exactly as the director maps them back for touches.
    if (r && director->scaleX() > 0 && director->scaleY() > 0)
        r->setDesignSize(r->pixelWidth() / director->scaleX(), r->pixelHeight() / director->scaleY());
}

void WindowView::render(Scene* scene) {
    Renderer* r = renderer();
    if (!r)
        return;
    // The director's scale may have changed since the events were processed, so the design size is
    // brought up to date before anything is drawn.
    syncDesignSize();
    RectList area;
    // When this is false the area is ignored and a null pointer asks for the whole frame.
    const bool partial = Director::instance()->redrawArea(area);
    SceneDrawer::drawFrame(*r, scene, RgbaF(0.0f, 0.0f, 0.0f, 1.0f), partial ? &area : nullptr);
    // The renderer finishes its frame before the display puts it on the screen.
    r->endFrame();
    display_->present();
}

} // namespace engine
