#pragma once

#include "engine/backends/sdl/SdlDisplay.h"

namespace engine {

// The display for tests, screenshots and benchmarks: SDL's offscreen video driver with a
// hidden window of the configured size and the software renderer (OpenGL on Mesa when asked
// for by name). No input arrives by itself; the runner injects touches.
class HeadlessDisplay : public SdlDisplay {
public:
    HeadlessDisplay() : SdlDisplay(true) {}
};

} // namespace engine
