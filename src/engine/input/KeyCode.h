#pragma once

namespace engine {

// The keys the engine reports. Back is the phone's back key and the desktop's Escape; the
// letters come from a desktop keyboard (by the letter printed on the key's layout), and so
// does F1, the desktop's key for help.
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
    F1,
};

} // namespace engine
