#pragma once

namespace engine {

// The modifier keys held down with a key (the desktop's Ctrl, Shift and Alt; none on a phone).
struct KeyModifiers {
    bool control = false;
    bool shift = false;
    bool alt = false;

    // Whether no modifier is held.
    bool none() const { return !control && !shift && !alt; }
};

} // namespace engine
