#pragma once

#include "engine/render/Rgba.h"

namespace engine {

// A point of a polygon given to the mesher, in the drawing node's own units.
struct MeshPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// One corner of a triangle handed to the renderer: position in local units, colour, and
// texture coordinates (ignored when the mesh is drawn without a texture).
struct MeshVertex {
    float x = 0.0f;
    float y = 0.0f;
    Rgba color;
    float u = 0.0f;
    float v = 0.0f;
};

} // namespace engine
