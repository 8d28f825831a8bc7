#pragma once

#include "engine/render/DisplayConfig.h"

// Keeps the desktop window's place (position, size, full screen) in the user settings from
// one launch to the next.
class WindowPlaceStore {
public:
    // The keys of the user settings.
    static constexpr const char* kX = "window_x";
    static constexpr const char* kY = "window_y";
    static constexpr const char* kWidth = "window_width";
    static constexpr const char* kHeight = "window_height";
    static constexpr const char* kFullScreen = "window_full_screen";

    // The stored place; unknown when none is stored or its size is no size.
    static engine::WindowPlace load();

    // Stores a known place and flushes the settings; an unknown one changes nothing.
    static void save(const engine::WindowPlace& place);

private:
    WindowPlaceStore() = delete;
};
