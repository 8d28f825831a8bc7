#pragma once

#include <string>

namespace engine {

class View;

// Creates the view a game runs in on this platform: a desktop window, or the offscreen view
// when the run is headless (<APP>_HEADLESS=1, <APP> the application's name in upper case, or
// SDL_VIDEODRIVER set to "offscreen" or "dummy"). Lets a game make its view without knowing
// the backends.
class PlatformView {
public:
    // A view titled name of width x height pixels (a window is shrunk to fit the monitor),
    // owned by the autorelease pool; null (with a line on stderr) when none can be opened.
    static View* create(const std::string& name, int width = 720, int height = 1280);

    // Whether views made now are headless.
    static bool headless();
};

} // namespace engine
