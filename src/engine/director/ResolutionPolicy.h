#pragma once

namespace engine {

// How the design resolution is fitted to the screen.
enum class ResolutionPolicy {
    // Stretches the design size to the screen: x and y scale differ.
    ExactFit,
    // Keeps the design height; the design width follows the screen's aspect ratio (rounded up).
    FixedHeight,
    // Keeps the design width; the design height follows the screen's aspect ratio (rounded up).
    FixedWidth,
};

} // namespace engine
