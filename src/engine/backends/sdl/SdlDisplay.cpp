#include "engine/backends/sdl/SdlDisplay.h"

#include "engine/platform/AppIdentity.h"
#include "engine/render/NodePicture.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

// The event type that wakes a display waiting for events; registered with the first display.
std::atomic<Uint32> g_wakeEvent{0};

RenderDriver driverFromEnvironment(RenderDriver requested) {
    const char* env = AppIdentity::environment("RENDER_DRIVER");
    if (!env)
        return requested;
    if (std::strcmp(env, "software") == 0)
        return RenderDriver::Software;
    if (std::strcmp(env, "opengl") == 0)
        return RenderDriver::OpenGL;
    return requested;
}

// Whether the machine has a graphics device that OpenGL can draw with (a DRI render node).
// Without one the only OpenGL is a software rasteriser, which costs tens of megabytes of
// memory (LLVM) to draw what SDL's own software renderer draws in a few milliseconds.
bool hasGraphicsDevice() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ignored))
        if (entry.path().filename().string().rfind("renderD", 0) == 0)
            return true;
    return false;
}

bool isOffscreenDriver(const char* name) {
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// The display the desktop names, for the one line that says it cannot be reached.
std::string displayName() {
    if (isSet("DISPLAY"))
        return std::string("the display ") + std::getenv("DISPLAY");
    if (isSet("WAYLAND_DISPLAY"))
        return std::string("the display ") + std::getenv("WAYLAND_DISPLAY");
    return "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
}

// A window goes to the desktop's own display system: left to itself SDL tries every driver it
// has, printing the failures of the absent ones and ending on one that shows nothing. A driver
// the player names (SDL_VIDEODRIVER) is left as it is.
void chooseDesktopVideoDriver() {
    if (isSet("SDL_VIDEODRIVER") || SDL_WasInit(SDL_INIT_VIDEO))
        return;
    const bool x11 = isSet("DISPLAY");
    const bool wayland = isSet("WAYLAND_DISPLAY");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : wayland ? "wayland" : "x11");
}

// A variable of the environment set for as long as SDL's video starts, and then put back as it
// was, so that the programs the game starts (links, the picture picker) see the environment as
// the player has it.
class VariableWhileVideoStarts {
public:
    VariableWhileVideoStarts(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        set_ = ::setenv(name, value.c_str(), 1) == 0;
    }
    ~VariableWhileVideoStarts() {
        if (set_ && had_)
            ::setenv(name_, old_.c_str(), 1);
        else if (set_)
            ::unsetenv(name_);
    }
    VariableWhileVideoStarts(const VariableWhileVideoStarts&) = delete;
    VariableWhileVideoStarts& operator=(const VariableWhileVideoStarts&) = delete;

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
    bool set_ = false;
};

// The user's session bus socket when the session has no bus (no address in the environment and
// no socket there, as in a bare X session); empty when it has one.
std::string absentSessionBus() {
    if (isSet("DBUS_SESSION_BUS_ADDRESS"))
        return std::string();
    const std::string runtime =
        isSet("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "/run/user/" + std::to_string(::getuid());
    const std::string socket = runtime + "/bus";
    struct stat status;
    return ::stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) ? std::string() : socket;
}

// Starts SDL's video and events; true when they run.
bool startVideo(bool headless) {
    if (headless)
        return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    // SDL's X11 video asks the desktop's session bus for input methods and the screen saver.
    // Where the session has no bus, the bus library would start one itself through
    // dbus-launch: a fork of the whole process at every start, and on a machine with
    // dbus-launch a bus daemon left running after the game. Pointed at the user's bus socket,
    // which is not there, the connection fails at once, and SDL, which asks only once, goes on
    // without a bus.
    std::optional<VariableWhileVideoStarts> noBusLaunch;
    const std::string bus = absentSessionBus();
    if (!bus.empty())
        noBusLaunch.emplace("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + bus);
    // The X11 video opens an input method, which reads the locale's whole table of compose
    // sequences (half a megabyte of text for every UTF-8 locale, the longest part of the
    // video's start). The game takes keys and never composed text: its input method gets an
    // empty table.
    VariableWhileVideoStarts noComposeTable("XCOMPOSEFILE", "/dev/null");
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

// Asks the window manager to map an X11 window without waiting for it. SDL_ShowWindow waits
// until the window manager has framed and mapped the window (some 10 ms at every start), time
// in which the game can build its scene and draw its first frame instead. SDL learns that the
// window is shown from the map event that follows, or from SDL_ShowWindow called later, which
// then finds it mapped. False where the window is no X11 one or the X library's functions
// cannot be found: the caller shows the window itself.
bool askToMapWithoutWaiting(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    using WindowCall = int (*)(::Display*, ::Window);
    using DisplayCall = int (*)(::Display*);
    // SDL's X11 video has the library loaded already: this only finds it.
    static void* x11 = SDL_LoadObject("libX11.so.6");
    static const auto mapRaised = x11 ? reinterpret_cast<WindowCall>(SDL_LoadFunction(x11, "XMapRaised")) : nullptr;
    static const auto flush = x11 ? reinterpret_cast<DisplayCall>(SDL_LoadFunction(x11, "XFlush")) : nullptr;
    if (!mapRaised || !flush)
        return false;
    mapRaised(info.info.x11.display, info.info.x11.window);
    flush(info.info.x11.display);
    return true;
#else
    (void)window;
    return false;
#endif
}

} // namespace

SdlDisplay::SdlDisplay(bool headless) : headless_(headless) {}

SdlDisplay::~SdlDisplay() {
    close();
}

bool SdlDisplay::open(const DisplayConfig& config) {
    close();
    if (headless_) {
        // The environment must not send a headless run to a real screen.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            const char* current = SDL_GetCurrentVideoDriver();
            if (!current || std::strcmp(current, "offscreen") != 0) {
                error_ = "the video system already runs another driver";
                return false;
            }
        }
    }
    if (!headless_)
        chooseDesktopVideoDriver();
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !startVideo(headless_)) {
        error_ = displayName() + " cannot be reached (" + SDL_GetError() + ")";
        return false;
    }
    if (!headless_ && isOffscreenDriver(SDL_GetCurrentVideoDriver())) {
        // A window nobody can see would run for ever.
        error_ = displayName() + " cannot be reached";
        return false;
    }

    RenderDriver driver = driverFromEnvironment(config.driver);
    // Headless frames are read back by the processor anyway, and tests, tools and screenshots
    // want the same pixels on every machine: they draw with the software renderer unless
    // OpenGL is asked for by name.
    if (driver == RenderDriver::Automatic && (headless_ || !hasGraphicsDevice()))
        driver = RenderDriver::Software;
    // SDL would otherwise draw a software window through an OpenGL texture, loading the whole
    // GL driver (on a machine without a GPU, LLVM and tens of megabytes) for nothing.
    if (driver == RenderDriver::Software)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A window is shown once it is complete, so that the desktop never sees it without its icon.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (config.resizable && !headless_)
        flags |= SDL_WINDOW_RESIZABLE;
    int x = headless_ ? 0 : SDL_WINDOWPOS_CENTERED;
    int y = x;
    int width = config.width, height = config.height;
    SDL_Rect usable;
    const bool onScreen = !headless_ && SDL_GetDisplayUsableBounds(0, &usable) == 0;
    if (onScreen && config.positioned) {
        // A remembered place: its size, no larger than the screen, at its position when that
        // still lies on the screen (the screen may have changed since).
        width = std::min(width, usable.w);
        height = std::min(height, usable.h);
        if (config.x >= usable.x && config.y >= usable.y && config.x + width <= usable.x + usable.w + 64 &&
            config.y + height <= usable.y + usable.h + 64) {
            x = config.x;
            y = config.y;
        }
    } else if (onScreen) {
        windowSizeOnScreen(config, usable.w, usable.h, width, height);
    }
    if (driver != RenderDriver::Software)
        window_ = SDL_CreateWindow(config.title.c_str(), x, y, width, height, flags | SDL_WINDOW_OPENGL);
    if (!window_)
        window_ = SDL_CreateWindow(config.title.c_str(), x, y, width, height, flags);
    if (!window_) {
        error_ = std::string("no window: ") + SDL_GetError();
        close();
        return false;
    }
    if (!headless_) {
        // A window opened smaller than the minimum keeps its size.
        SDL_SetWindowMinimumSize(window_, std::min(config.minimumWidth, width), std::min(config.minimumHeight, height));
        setIcon(config.iconPath);
    }
    if (!createRenderer(driver, config.vsync)) {
        close();
        return false;
    }
    renderer_ = std::make_unique<Renderer>(sdlRenderer_);
    if (g_wakeEvent.load() == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type != static_cast<Uint32>(-1))
            g_wakeEvent.store(type);
    }
    if (!headless_) {
        noteWindowedPlace();
        // A window full screen is shown by SDL, which waits for it; any other is asked for and
        // mapped while the first frame is made, and SDL is told once that frame is presented.
        if (config.fullScreen)
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        showPending_ = !config.fullScreen && askToMapWithoutWaiting(window_);
        if (!showPending_)
            SDL_ShowWindow(window_);
    }
    // Events left from an earlier display (of this process) do not belong to this one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return true;
}

void SdlDisplay::windowSizeOnScreen(const DisplayConfig& config, int usableWidth, int usableHeight,
                                    int& width, int& height) {
    width = config.width;
    height = config.height;
    if (width <= 0 || height <= 0 || usableWidth <= 0 || usableHeight <= 0)
        return;
    double w = width, h = height;
    if (config.screenHeightShare > 0.0) {
        h = config.screenHeightShare * usableHeight;
        w = h * config.width / config.height;
    }
    // A phone-shaped window must fit on a landscape monitor and a wide one on a portrait
    // monitor: shrink it, keeping its shape, to leave a margin around it.
    const double fit = std::min(0.92 * usableHeight / h, 0.92 * usableWidth / w);
    if (fit < 1.0) {
        w *= fit;
        h *= fit;
    }
    width = std::max(1, static_cast<int>(std::lround(w)));
    height = std::max(1, static_cast<int>(std::lround(h)));
}

void SdlDisplay::setFullScreen(bool fullScreen) {
    if (!window_ || headless_ || fullScreen == isFullScreen())
        return;
    if (fullScreen)
        noteWindowedPlace();
    SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlDisplay::isFullScreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

std::string SdlDisplay::clipboardText() const {
    if (!window_)
        return std::string();
    // SDL hands back a copy to free, empty rather than null when the clipboard holds no text.
    char* text = SDL_GetClipboardText();
    const std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

bool SdlDisplay::setClipboardText(const std::string& text) {
    return window_ && SDL_SetClipboardText(text.c_str()) == 0;
}

WindowPlace SdlDisplay::place() const {
    WindowPlace now = windowed_;
    now.fullScreen = isFullScreen();
    // A window not full screen is where it is now, whether or not its last move has reached
    // the events yet.
    if (window_ && !headless_ && !now.fullScreen &&
        (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) == 0) {
        SDL_GetWindowPosition(window_, &now.x, &now.y);
        SDL_GetWindowSize(window_, &now.width, &now.height);
        now.known = now.width > 0 && now.height > 0;
    }
    now.known = now.known && window_ != nullptr && !headless_;
    return now;
}

void SdlDisplay::noteWindowedPlace() {
    if (!window_ || headless_ || isFullScreen())
        return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    // A minimised or maximised window's place is not the one to come back to.
    if ((flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0 && windowed_.known)
        return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    windowed_.known = windowed_.width > 0 && windowed_.height > 0;
}

void SdlDisplay::setIcon(const std::string& path) {
    if (path.empty())
        return;
    if (SDL_Surface* icon = Texture::decodeFile(path)) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
}

void SdlDisplay::resize(int width, int height) {
    if (!window_ || width <= 0 || height <= 0)
        return;
    SDL_SetWindowSize(window_, width, height);
    if (renderer_)
        renderer_->updateOutputSize();
}

bool SdlDisplay::createRenderer(RenderDriver driver, bool vsync) {
    const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // Naming a driver switches SDL's command batching off unless it is asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (driver != RenderDriver::Software) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | sync);
        if (sdlRenderer_) {
            SDL_RendererInfo info;
            // A hint is only a wish: make sure OpenGL was really granted when it was demanded.
            if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && driver == RenderDriver::OpenGL &&
                std::strcmp(info.name, "opengl") != 0) {
                SDL_DestroyRenderer(sdlRenderer_);
                sdlRenderer_ = nullptr;
            }
        }
        if (!sdlRenderer_ && driver == RenderDriver::OpenGL) {
            error_ = std::string("no OpenGL renderer: ") + SDL_GetError();
            return false;
        }
    }
    if (!sdlRenderer_) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer_) {
        error_ = std::string("no renderer: ") + SDL_GetError();
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    return true;
}

void SdlDisplay::close() {
    if (renderer_) {
        // Textures belong to the renderer that made them; the pixels stay for the next one.
        TextureCache::instance().releaseGpuCopies();
        TextCache::instance().releaseGpuCopies();
        NodePicture::releaseAll();
    }
    renderer_.reset();
    if (sdlRenderer_)
        SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = nullptr;
    if (window_)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
    windowed_ = WindowPlace();
    showPending_ = false;
    // The video system stays up once started: shutting it down unloads the GL driver, and
    // loading it again for the next display costs time and leaks inside some drivers.
    mouseDown_ = false;
    minimised_ = false;
}

void SdlDisplay::present() {
    if (!sdlRenderer_)
        return;
    presentFrame();
    if (showPending_) {
        // The frame went to a window mapped meanwhile (or, where the window manager was
        // slower, is drawn again when the window is exposed); SDL now marks the window shown,
        // mapping it and waiting only if the window manager has not mapped it yet.
        showPending_ = false;
        SDL_ShowWindow(window_);
    }
}

void SdlDisplay::presentFrame() {
    Renderer::PixelRect part;
    if (renderer_ && renderer_->renewedPixels(part)) {
        // The software renderer draws on the window's surface, which keeps the rest of the last
        // frame: only the renewed parts go to the screen.
        SDL_RenderFlush(sdlRenderer_);
        const std::vector<Renderer::PixelRect>& parts = renderer_->renewedParts();
        if (parts.empty())
            return;
        std::vector<SDL_Rect> rects;
        rects.reserve(parts.size());
        for (const Renderer::PixelRect& p : parts)
            rects.push_back(SDL_Rect{p.x, p.y, p.w, p.h});
        if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0)
            return;
    }
    SDL_RenderPresent(sdlRenderer_);
}

void SdlDisplay::toDesign(int windowX, int windowY, float& x, float& y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const float dw = renderer_ ? renderer_->designWidth() : static_cast<float>(w);
    const float dh = renderer_ ? renderer_->designHeight() : static_cast<float>(h);
    x = w > 0 ? windowX * dw / w : 0.0f;
    y = h > 0 ? dh - windowY * dh / h : 0.0f;
}

void SdlDisplay::pollEvents(std::vector<DisplayEvent>& out) {
    if (!window_)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        translate(event, out);
        // The events after a resize are in the new size's coordinates: the caller takes the
        // new size first and polls again for them.
        if (!out.empty() && out.back().kind == DisplayEvent::Kind::Resized)
            break;
    }
}

void SdlDisplay::waitForEvents(double seconds) {
    if (!window_ || !(seconds > 0))
        return;
    // Whole milliseconds, rounded up so that a timer is never woken for just before it is due;
    // beyond a day counts as for ever. The event stays queued for pollEvents.
    const int ms = seconds > 86400.0 ? -1 : static_cast<int>(std::ceil(seconds * 1000.0));
    SDL_WaitEventTimeout(nullptr, ms);
}

void SdlDisplay::wake() {
    const Uint32 type = g_wakeEvent.load();
    if (type == 0)
        return;
    // Pushing an event ends SDL's wait on another thread; pollEvents then drops it.
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    SDL_PushEvent(&event);
}

void SdlDisplay::translate(const SDL_Event& event, std::vector<DisplayEvent>& out) {
    DisplayEvent e;
    switch (event.type) {
    case SDL_QUIT:
        e.kind = DisplayEvent::Kind::QuitRequested;
        out.push_back(e);
        break;
    case SDL_APP_DIDENTERBACKGROUND:
        if (!minimised_) {
            minimised_ = true;
            e.kind = DisplayEvent::Kind::EnteredBackground;
            out.push_back(e);
        }
        break;
    case SDL_APP_WILLENTERFOREGROUND:
        if (minimised_) {
            minimised_ = false;
            e.kind = DisplayEvent::Kind::EnteringForeground;
            out.push_back(e);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT || mouseDown_ || event.button.which == SDL_TOUCH_MOUSEID)
            break;
        mouseDown_ = true;
        e.kind = DisplayEvent::Kind::TouchBegan;
        toDesign(event.button.x, event.button.y, e.x, e.y);
        out.push_back(e);
        break;
    case SDL_MOUSEMOTION:
        if (!mouseDown_ || event.motion.which == SDL_TOUCH_MOUSEID)
            break;
        e.kind = DisplayEvent::Kind::TouchMoved;
        toDesign(event.motion.x, event.motion.y, e.x, e.y);
        out.push_back(e);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || !mouseDown_ || event.button.which == SDL_TOUCH_MOUSEID)
            break;
        mouseDown_ = false;
        e.kind = DisplayEvent::Kind::TouchEnded;
        toDesign(event.button.x, event.button.y, e.x, e.y);
        out.push_back(e);
        break;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.y == 0)
            break;
        int px = 0, py = 0;
        SDL_GetMouseState(&px, &py);
        e.kind = DisplayEvent::Kind::Scrolled;
        toDesign(px, py, e.x, e.y);
        e.notches = static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
        out.push_back(e);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A held key repeats its press; a game command is one press, so only the first counts.
        if (event.key.repeat)
            break;
        e.kind = event.type == SDL_KEYDOWN ? DisplayEvent::Kind::KeyPressed : DisplayEvent::Kind::KeyReleased;
        e.key = event.key.keysym.sym;
        e.modifiers.control = (event.key.keysym.mod & KMOD_CTRL) != 0;
        e.modifiers.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
        e.modifiers.alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        out.push_back(e);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != 0 && window_ && event.window.windowID != SDL_GetWindowID(window_))
            break;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimised_) {
                minimised_ = true;
                if (mouseDown_) {
                    // A touch in progress cannot end while the window is away.
                    mouseDown_ = false;
                    DisplayEvent cancel;
                    cancel.kind = DisplayEvent::Kind::TouchCancelled;
                    out.push_back(cancel);
                }
                e.kind = DisplayEvent::Kind::EnteredBackground;
                out.push_back(e);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (minimised_) {
                minimised_ = false;
                e.kind = DisplayEvent::Kind::EnteringForeground;
                out.push_back(e);
            }
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            e.kind = DisplayEvent::Kind::Exposed;
            out.push_back(e);
            break;
        case SDL_WINDOWEVENT_MOVED:
            noteWindowedPlace();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            noteWindowedPlace();
            e.kind = DisplayEvent::Kind::Resized;
            e.x = static_cast<float>(event.window.data1);
            e.y = static_cast<float>(event.window.data2);
            out.push_back(e);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            e.kind = DisplayEvent::Kind::QuitRequested;
            out.push_back(e);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

} // namespace engine
