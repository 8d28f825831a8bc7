#pragma once

#include "engine/backends/WindowOptions.h"

#include <string>

namespace engine {

class View;

// Creates the view a game runs in on this platform: a resizable desktop window shaped and
// sized by the platform's window options, or the offscreen view when the run is headless
// (<APP>_HEADLESS=1, <APP> the application's name in upper case, or SDL_VIDEODRIVER set to
// "offscreen" or "dummy"). Lets a game make its view without knowing the backends.
class PlatformView {
public:
    // A view titled name, owned by the autorelease pool; null (with a line on stderr) when none
    // can be opened. width x height is the game's shape: a headless surface has exactly that
    // size; a window follows the window options (by default 85 % of the screen height in that
    // shape) and always fits the screen.
    static View* create(const std::string& name, int width = 720, int height = 1280);

    // The options windows made from now on follow (the launcher sets them from its command line).
    static void setWindowOptions(const WindowOptions& options);
    static const WindowOptions& windowOptions();

    // The place the last window left when it closed (unknown before one has); a launcher
    // stores it and hands it back through the window options next time.
    static void rememberWindowPlace(const WindowPlace& place);
    static WindowPlace lastWindowPlace();

    // Whether views made now are headless.
    static bool headless();
};

} // namespace engine
