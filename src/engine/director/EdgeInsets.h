#pragma once

namespace engine {

// Distances in from the four edges of a rectangle, in design units.
struct EdgeInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

} // namespace engine
