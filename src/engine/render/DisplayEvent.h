#pragma once

#include "engine/input/KeyModifiers.h"

namespace engine {

// Something that happened to the display since the last poll: a touch (the mouse on the
// desktop) in design coordinates, a key, the window going to or returning from the
// background, the window showing again after being covered, or the player closing the window.
struct DisplayEvent {
    enum class Kind {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        Scrolled,
        KeyPressed,
        KeyReleased,
        EnteredBackground,
        EnteringForeground,
        Resized,
        Exposed,
        QuitRequested,
    };

    Kind kind = Kind::QuitRequested;
    // Touch location in design units (origin bottom left, y up); the new size in pixels of
    // a Resized event.
    float x = 0.0f;
    float y = 0.0f;
    // Wheel notches of a Scrolled event (positive away from the player), at (x, y).
    float notches = 0.0f;
    // Key code of a key event (SDL key codes) and the modifier keys held with it.
    int key = 0;
    KeyModifiers modifiers;
};

} // namespace engine
