#pragma once

#include "engine/platform/AppIdentity.h"

#include <string>

namespace engine {

// Which SDL renderer a display asks for.
enum class RenderDriver {
    // A desktop window: OpenGL when it works, the software renderer otherwise; on a machine
    // without a graphics device (no DRI render node) the software renderer at once. A headless
    // display: the software renderer (OpenGL only when asked for by name). The
    // environment variable <APP>_RENDER_DRIVER ("opengl" or "software", <APP> the
    // application's name in upper case) overrides this choice.
    Automatic,
    OpenGL,
    Software,
};

// Where a window lay on the desktop: its position and size in pixels when not full screen,
// and whether it was full screen.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullScreen = false;
    // Whether the place is known (a window was open); an unknown place is not restored.
    bool known = false;
};

// How a display opens: window title and icon, size in pixels, renderer and frame pacing.
struct DisplayConfig {
    std::string title = AppIdentity::name();
    // A picture file shown as the window's icon (desktop only); none when empty or unreadable.
    std::string iconPath;
    // The window's size, or its shape when screenHeightShare is set. A window that would not
    // fit the screen is shrunk, keeping its shape.
    int width = 720;
    int height = 1280;
    // When above 0, the window takes this share of the usable screen height and the shape of
    // width x height (desktop only; a headless surface is width x height).
    double screenHeightShare = 0.0;
    RenderDriver driver = RenderDriver::Automatic;
    // Let the window be resized by the player (desktop only). Off by default: screens lay
    // themselves out once, from the size they start with.
    bool resizable = false;
    // The smallest size a resizable window can be dragged to (a window opened smaller keeps its
    // size as the smallest).
    int minimumWidth = 320;
    int minimumHeight = 320;
    // Open at this position (desktop only; otherwise centred) and full screen.
    bool positioned = false;
    int x = 0;
    int y = 0;
    bool fullScreen = false;
    // Wait for the monitor's refresh when presenting (desktop only).
    bool vsync = false;
};

} // namespace engine
