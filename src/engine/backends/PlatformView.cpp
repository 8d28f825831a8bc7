/*
 * Decides between a headless view and a desktop window, and merges the game's shape with the
 * launcher's window options into one display configuration. The options and the last window place
 * are kept for the whole process, so options must be set before the view is created to affect it.
 */
#include "engine/backends/PlatformView.h"

#include "engine/backends/headless/HeadlessView.h"
#include "engine/backends/sdl/WindowView.h"
#include "engine/platform/AppIdentity.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace engine {

bool PlatformView::headless() {
    const char* flag = AppIdentity::environment("HEADLESS");
    if (flag && std::strcmp(flag, "1") == 0)
        return true;
    const char* video = std::getenv("SDL_VIDEODRIVER");
    return video && (std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "dummy") == 0);
}

namespace {

// Built on first use, so it is ready even for a caller that runs during static initialisation.
WindowOptions& sharedOptions() {
    static WindowOptions options;
    return options;
}

WindowPlace& lastPlace() {
    static WindowPlace place;
    return place;
}

} // namespace

void PlatformView::setWindowOptions(const WindowOptions& options) {
    sharedOptions() = options;
}

const WindowOptions& PlatformView::windowOptions() {
    return sharedOptions();
}

void PlatformView::rememberWindowPlace(const WindowPlace& place) {
    lastPlace() = place;
}

WindowPlace PlatformView::lastWindowPlace() {
    return lastPlace();
}

View* PlatformView::create(const std::string& name, int width, int height) {
    DisplayConfig config;
    config.title = name;
    config.width = width;
    config.height = height;
    // Returns before the options are read, so a headless surface keeps exactly the width and
    // height passed in.
    if (headless())
        return HeadlessView::create(config);
    const WindowOptions& options = windowOptions();
    config.iconPath = options.iconPath;
    config.minimumWidth = options.minimumWidth;
    config.minimumHeight = options.minimumHeight;
    config.resizable = true;
    // 720 x 1280 becomes 1280 x 720, while 1280 x 720 stays as it is.
    if (options.landscape && config.width < config.height)
        std::swap(config.width, config.height);
    // A known place wins over a given size, and a given size over the screen share. With the
    // default share, 720 x 1280 on 1080 usable pixels comes to 516 x 918.
    if (options.place.known) {
        config.positioned = true;
        config.x = options.place.x;
        config.y = options.place.y;
        config.width = options.place.width;
        config.height = options.place.height;
        config.fullScreen = options.place.fullScreen;
    } else if (options.width > 0 && options.height > 0) {
        config.width = options.width;
        config.height = options.height;
    } else {
        config.screenHeightShare = options.screenHeightShare;
    }
    return WindowView::create(config);
}

} // namespace engine
