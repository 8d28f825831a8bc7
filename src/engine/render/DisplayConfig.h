#pragma once

#include "engine/platform/AppIdentity.h"

#include <string>

namespace engine {

// Which SDL renderer a display asks for.
enum class RenderDriver {
    // OpenGL when it works, the software renderer otherwise. The environment variable
    // <APP>_RENDER_DRIVER ("opengl" or "software", <APP> the application's name in upper
    // case) overrides this choice.
    Automatic,
    OpenGL,
    Software,
};

// How a display opens: window title, size in pixels, renderer and frame pacing.
struct DisplayConfig {
    std::string title = AppIdentity::name();
    int width = 720;
    int height = 1280;
    RenderDriver driver = RenderDriver::Automatic;
    // Let the window be resized by the player (desktop only). Off by default: screens lay
    // themselves out once, from the size they start with.
    bool resizable = false;
    // Wait for the monitor's refresh when presenting (desktop only).
    bool vsync = false;
};

} // namespace engine
