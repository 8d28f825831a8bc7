/*
 * Builds coloured triangle lists from closed polygons, appending to the caller's vector without
 * clearing it. Both builders first drop consecutive repeated points. A fill then drops
 * straight-line points and turns the rest counter-clockwise, because its corner tests read a
 * positive cross product as a left turn; convex shapes become a fan, others have their ears
 * clipped. An outline accepts either winding, works out one offset per corner and joins
 * neighbouring offsets into quads.
 */
#include "engine/render/PolygonMesher.h"

#include <cmath>

namespace engine {

namespace {

// Serves two measures: a distance per axis in samePoint and a doubled triangle area in
// withoutCollinear, so changing it moves both limits.
constexpr float kSamePointEpsilon = 1e-4f;

// Twice the signed area of the triangle (o, p, q), positive for a left turn: (0, 0), (1, 0), (0,
// 1) gives 1.
float cross(const Vec2& o, const Vec2& p, const Vec2& q) {
    return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
}

bool samePoint(const Vec2& p, const Vec2& q) {
    return std::fabs(p.x - q.x) < kSamePointEpsilon && std::fabs(p.y - q.y) < kSamePointEpsilon;
}

void addVertex(std::vector<MeshVertex>& out, const Vec2& p, const RgbaF& color) {
    MeshVertex v;
    v.x = p.x;
    v.y = p.y;
    v.color = color;
    out.push_back(v);
}

void addTriangle(std::vector<MeshVertex>& out, const Vec2& p, const Vec2& q, const Vec2& r,
                 const RgbaF& color) {
    addVertex(out, p, color);
    addVertex(out, q, color);
    addVertex(out, r, color);
}

// Whether p lies inside or on the counter-clockwise triangle (a, b, c).
bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return cross(a, b, p) >= 0.0f && cross(b, c, p) >= 0.0f && cross(c, a, p) >= 0.0f;
}

// Drops points that lie on the straight line through their neighbours.
std::vector<Vec2> withoutCollinear(const std::vector<Vec2>& poly) {
    std::vector<Vec2> result = poly;
    bool changed = true;
    while (changed && result.size() >= 3) {
        changed = false;
        // An erase moves the next point into slot i, which this pass then steps over, so passes
        // repeat until one removes nothing. The tip of a spike that doubles back has zero area too
        // and goes as well.
        for (size_t i = 0; i < result.size() && result.size() >= 3; ++i) {
            const Vec2& prev = result[(i + result.size() - 1) % result.size()];
            const Vec2& next = result[(i + 1) % result.size()];
            if (std::fabs(cross(prev, result[i], next)) < kSamePointEpsilon) {
                result.erase(result.begin() + static_cast<long>(i));
                changed = true;
            }
        }
    }
    return result;
}

bool isConvex(const std::vector<Vec2>& ccw) {
    const size_t n = ccw.size();
    for (size_t i = 0; i < n; ++i) {
        if (cross(ccw[i], ccw[(i + 1) % n], ccw[(i + 2) % n]) < 0.0f)
            return false;
    }
    return true;
}

} // namespace

std::vector<Vec2> PolygonMesher::withoutRepeats(const std::vector<Vec2>& polygon) {
    std::vector<Vec2> result;
    result.reserve(polygon.size());
    for (const Vec2& p : polygon) {
        // Compared with the last point kept, not the last one read, so tiny steps add up: of x =
        // 0, 0.00006 and 0.00012 the third stays.
        if (result.empty() || !samePoint(result.back(), p))
            result.push_back(p);
    }
    while (result.size() > 1 && samePoint(result.front(), result.back()))
        result.pop_back();
    return result;
}

float PolygonMesher::signedArea2(const std::vector<Vec2>& polygon) {
    float area = 0.0f;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2& p = polygon[i];
        const Vec2& q = polygon[(i + 1) % n];
        // For the square (0, 0), (1, 0), (1, 1), (0, 1) the terms are 0, 1, 1 and 0: twice its
        // area of 1.
        area += p.x * q.y - q.x * p.y;
    }
    return area;
}

int PolygonMesher::fill(const std::vector<Vec2>& polygon, const RgbaF& color, std::vector<MeshVertex>& out) {
    std::vector<Vec2> poly = withoutCollinear(withoutRepeats(polygon));
    if (poly.size() < 3)
        return 0;
    if (signedArea2(poly) < 0.0f)
        std::vector<Vec2>(poly.rbegin(), poly.rend()).swap(poly);

    int triangles = 0;
    if (isConvex(poly)) {
        // Five corners give the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4).
        for (size_t i = 1; i + 1 < poly.size(); ++i, ++triangles)
            addTriangle(out, poly[0], poly[i], poly[i + 1], color);
        return triangles;
    }

    // Ear clipping: repeatedly cut off a convex corner whose triangle holds no other point.
    std::vector<size_t> ring(poly.size());
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = i;
    // Bounds the tries, 33 for five corners, so the loop ends even when no ear can be found.
    size_t guard = ring.size() * ring.size() + 8;
    size_t i = 0;
    while (ring.size() > 3 && guard-- > 0) {
        const size_t n = ring.size();
        const Vec2& a = poly[ring[(i + n - 1) % n]];
        const Vec2& b = poly[ring[i % n]];
        const Vec2& c = poly[ring[(i + 1) % n]];
        bool ear = cross(a, b, c) > 0.0f;
        for (size_t k = 0; ear && k < n; ++k) {
            const size_t idx = ring[k];
            if (idx == ring[(i + n - 1) % n] || idx == ring[i % n] || idx == ring[(i + 1) % n])
                continue;
            // A point on the triangle's edge counts as inside and blocks the ear.
            if (insideTriangle(poly[idx], a, b, c))
                ear = false;
        }
        if (ear) {
            addTriangle(out, a, b, c, color);
            ++triangles;
            // i stays, now naming the following corner; poly is untouched, so the indices left in
            // ring remain valid.
            ring.erase(ring.begin() + static_cast<long>(i % n));
        } else {
            ++i;
        }
        if (i >= ring.size())
            i = 0;
    }
    if (ring.size() == 3) {
        addTriangle(out, poly[ring[0]], poly[ring[1]], poly[ring[2]], color);
        ++triangles;
    }
    return triangles;
}

int PolygonMesher::outline(const std::vector<Vec2>& polygon, float lineWidth, const RgbaF& color,
                           std::vector<MeshVertex>& out) {
    const std::vector<Vec2> poly = withoutRepeats(polygon);
    const size_t n = poly.size();
    if (n < 2 || lineWidth <= 0.0f)
        return 0;
    const float half = lineWidth * 0.5f;

    // Unit normal of each edge i (from point i to point i + 1).
    std::vector<Vec2> normals(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2& p = poly[i];
        const Vec2& q = poly[(i + 1) % n];
        const float dx = q.x - p.x;
        const float dy = q.y - p.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // Points left of the edge's direction: inward on a counter-clockwise polygon, outward on a
        // clockwise one. The offsets are used with both signs, so the strip is the same.
        normals[i] = len > 0.0f ? Vec2{-dy / len, dx / len} : Vec2{0.0f, 0.0f};
    }

    // Offsets of the inner and outer rim at each corner, from the mitre of its two edges.
    std::vector<Vec2> offset(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2& n0 = normals[(i + n - 1) % n];
        const Vec2& n1 = normals[i];
        float mx = n0.x + n1.x;
        float my = n0.y + n1.y;
        const float mlen = std::sqrt(mx * mx + my * my);
        // The edges run back on each other, as at both ends of a two-point polygon: their normals
        // cancel and give no mitre direction.
        if (mlen < 1e-6f) {
            offset[i] = Vec2{n1.x * half, n1.y * half};
            continue;
        }
        mx /= mlen;
        my /= mlen;
        const float cosHalf = mx * n1.x + my * n1.y;
        // For a width of 4 at a right angle, cosHalf is about 0.707 and scale 2.83, which keeps
        // both edges 2 from the centre line. The limit of 4 is reached at a 60 degree corner.
        float scale = cosHalf > 1e-6f ? half / cosHalf : half;
        if (scale > 2.0f * half)
            scale = 2.0f * half;
        offset[i] = Vec2{mx * scale, my * scale};
    }

    int triangles = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const Vec2 outerI{poly[i].x + offset[i].x, poly[i].y + offset[i].y};
        const Vec2 innerI{poly[i].x - offset[i].x, poly[i].y - offset[i].y};
        const Vec2 outerJ{poly[j].x + offset[j].x, poly[j].y + offset[j].y};
        const Vec2 innerJ{poly[j].x - offset[j].x, poly[j].y - offset[j].y};
        // Neighbouring quads use the same offset at their common corner, so they meet without a
        // gap; a square gives 8 triangles.
        addTriangle(out, outerI, innerI, outerJ, color);
        addTriangle(out, innerI, innerJ, outerJ, color);
        triangles += 2;
    }
    return triangles;
}

} // namespace engine
