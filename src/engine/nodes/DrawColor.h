#pragma once

#include "engine/base/RgbaF.h"
#include "engine/scene/Node.h"

namespace engine {

// The colour a node modulates its drawing with: its displayed colour (its own times its
// ancestors') and its displayed opacity as alpha.
class DrawColor {
public:
    // The modulation colour of a node.
    static RgbaF of(const Node& node) {
        const Rgb8 c = node.displayedColor();
        return RgbaF(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, node.displayedOpacity() / 255.0f);
    }

    // Component-wise product of two colours.
    static RgbaF multiply(const RgbaF& p, const RgbaF& q) {
        return RgbaF(p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a);
    }
};

} // namespace engine
