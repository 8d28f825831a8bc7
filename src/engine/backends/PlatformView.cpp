#include "engine/backends/PlatformView.h"

#include "engine/backends/headless/HeadlessView.h"
#include "engine/backends/sdl/WindowView.h"
#include "engine/platform/AppIdentity.h"

#include <cstdlib>
#include <cstring>

namespace engine {

bool PlatformView::headless() {
    const char* flag = AppIdentity::environment("HEADLESS");
    if (flag && std::strcmp(flag, "1") == 0)
        return true;
    const char* video = std::getenv("SDL_VIDEODRIVER");
    return video && (std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "dummy") == 0);
}

View* PlatformView::create(const std::string& name, int width, int height) {
    DisplayConfig config;
    config.title = name;
    config.width = width;
    config.height = height;
    if (headless())
        return HeadlessView::create(config);
    return WindowView::create(config);
}

} // namespace engine
