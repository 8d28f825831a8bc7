#pragma once

namespace engine {

// The bit depths and sampling a drawing surface is asked for when it is created.
struct ContextAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisampleCount = 0;
};

} // namespace engine
