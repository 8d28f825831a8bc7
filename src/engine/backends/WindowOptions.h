#pragma once

#include "engine/render/DisplayConfig.h"

#include <string>

namespace engine {

// How the platform wants the game's window on the desktop: its size or share of the screen,
// its orientation and its icon. The launcher sets them (PlatformView::setWindowOptions) before
// the game makes its view; the game names only its design shape.
struct WindowOptions {
    // The window size in pixels; 0 x 0 lets the window take screenHeightShare of the screen's
    // usable height in the game's shape.
    int width = 0;
    int height = 0;
    // The share of the screen height a window of no given size takes.
    double screenHeightShare = 0.85;
    // Turns the game's portrait shape on its side (a landscape shape is kept).
    bool landscape = false;
    // The smallest size the window may be given, in pixels (by the player or the launcher).
    int minimumWidth = 320;
    int minimumHeight = 320;
    // A place to open the window at (a remembered one), instead of the size and share above;
    // kept on screen, and never smaller than the minimum.
    WindowPlace place;
    // A picture file for the window's icon; none when empty.
    std::string iconPath;
};

} // namespace engine
