#pragma once

namespace engine {

// The keys the engine reports. Back is the phone's back key and the desktop's Escape.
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
};

} // namespace engine
