#pragma once

namespace engine {

// Where an orbiting camera looks at a node from, on a sphere around the node's anchor point:
// zAngle is the angle from the line of sight straight onto the node (0 face-on, +-90 edge-on)
// and xAngle the direction in the node's plane the camera has swung towards (0 along x, 90
// along y), both in degrees. The node transform projects this view orthographically: the node
// is squashed by cos(zAngle) along the xAngle direction. The radius is kept for a renderer that
// draws with perspective; the orthographic projection does not depend on it.
struct OrbitView {
    float radius = 1.0f;
    float zAngle = 0.0f;
    float xAngle = 0.0f;

    constexpr bool operator==(const OrbitView& o) const {
        return radius == o.radius && zAngle == o.zAngle && xAngle == o.xAngle;
    }
};

} // namespace engine
