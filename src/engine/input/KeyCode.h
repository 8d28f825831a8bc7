#pragma once

namespace engine {

// The keys the engine reports. Back is the phone's back key and the desktop's Escape; the
// letters and digits come from a desktop keyboard (by the sign printed on the key's layout;
// the digits of the number pad too), with Backspace for typing, and F1, the desktop's key for
// help.
enum class KeyCode {
    Unknown = 0,
    Back,
    Menu,
    Enter,
    Space,
    Left,
    Right,
    Up,
    Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M,
    N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Backspace,
    F1,
};

} // namespace engine
