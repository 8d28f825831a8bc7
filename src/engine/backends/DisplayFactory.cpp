/*
 * Picks the display class for the kind asked for; everything but Headless gets a visible window.
 */
#include "engine/backends/headless/HeadlessDisplay.h"
#include "engine/backends/sdl/SdlDisplay.h"

namespace engine {

std::unique_ptr<Display> Display::create(Kind kind) {
    if (kind == Kind::Headless)
        return std::make_unique<HeadlessDisplay>();
    return std::make_unique<SdlDisplay>(false);
}

} // namespace engine
