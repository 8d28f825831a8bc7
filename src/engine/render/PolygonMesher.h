#pragma once

#include "engine/math/Vec2.h"
#include "engine/render/MeshVertex.h"

#include <vector>

namespace engine {

// Turns polygons into triangle lists for the renderer: solid fills (convex or concave, by ear
// clipping) and closed outlines of a given line width (a strip of quads with mitred corners).
class PolygonMesher {
public:
    // Appends the triangles that fill the polygon (any winding, simple, convex or concave) to
    // out, three vertices per triangle. Repeated and collinear points are ignored; a polygon
    // with fewer than three distinct corners adds nothing. Returns the number of triangles.
    static int fill(const std::vector<Vec2>& polygon, const RgbaF& color, std::vector<MeshVertex>& out);

    // Appends the triangles of the closed outline of the polygon, lineWidth wide and centred on
    // its edges. Sharp corners are mitred up to twice the half width, then bevelled. Returns
    // the number of triangles; a width of 0 or fewer than two distinct points adds nothing.
    static int outline(const std::vector<Vec2>& polygon, float lineWidth, const RgbaF& color,
                       std::vector<MeshVertex>& out);

    // The polygon without consecutive repeated points (the last point is compared with the
    // first, since the polygon is closed).
    static std::vector<Vec2> withoutRepeats(const std::vector<Vec2>& polygon);

    // Twice the signed area: positive for a counter-clockwise polygon (y up).
    static float signedArea2(const std::vector<Vec2>& polygon);
};

} // namespace engine
