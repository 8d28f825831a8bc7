#pragma once

#include "engine/base/Color4F.h"
#include "engine/scene/Node.h"

namespace engine {

// The colour a node modulates its drawing with: its displayed colour (its own times its
// ancestors') and its displayed opacity as alpha.
class DrawColor {
public:
    // The modulation colour of a node.
    static Color4F of(const Node& node) {
        const Color3B c = node.displayedColor();
        return Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, node.displayedOpacity() / 255.0f);
    }

    // Component-wise product of two colours.
    static Color4F multiply(const Color4F& p, const Color4F& q) {
        return Color4F(p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a);
    }
};

} // namespace engine
