#pragma once

#include "engine/base/RgbaF.h"

namespace engine {

// One corner of a triangle handed to the renderer: position in local units, colour, and
// texture coordinates (ignored when the mesh is drawn without a texture).
struct MeshVertex {
    float x = 0.0f;
    float y = 0.0f;
    RgbaF color;
    float u = 0.0f;
    float v = 0.0f;
};

} // namespace engine
