#include "engine/render/PolygonMesher.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kSamePointEpsilon = 1e-4f;

float cross(const MeshPoint& o, const MeshPoint& p, const MeshPoint& q) {
    return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
}

bool samePoint(const MeshPoint& p, const MeshPoint& q) {
    return std::fabs(p.x - q.x) < kSamePointEpsilon && std::fabs(p.y - q.y) < kSamePointEpsilon;
}

void addVertex(std::vector<MeshVertex>& out, const MeshPoint& p, const Rgba& color) {
    MeshVertex v;
    v.x = p.x;
    v.y = p.y;
    v.color = color;
    out.push_back(v);
}

void addTriangle(std::vector<MeshVertex>& out, const MeshPoint& p, const MeshPoint& q, const MeshPoint& r,
                 const Rgba& color) {
    addVertex(out, p, color);
    addVertex(out, q, color);
    addVertex(out, r, color);
}

// Whether p lies inside or on the counter-clockwise triangle (a, b, c).
bool insideTriangle(const MeshPoint& p, const MeshPoint& a, const MeshPoint& b, const MeshPoint& c) {
    return cross(a, b, p) >= 0.0f && cross(b, c, p) >= 0.0f && cross(c, a, p) >= 0.0f;
}

// Drops points that lie on the straight line through their neighbours.
std::vector<MeshPoint> withoutCollinear(const std::vector<MeshPoint>& poly) {
    std::vector<MeshPoint> result = poly;
    bool changed = true;
    while (changed && result.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < result.size() && result.size() >= 3; ++i) {
            const MeshPoint& prev = result[(i + result.size() - 1) % result.size()];
            const MeshPoint& next = result[(i + 1) % result.size()];
            if (std::fabs(cross(prev, result[i], next)) < kSamePointEpsilon) {
                result.erase(result.begin() + static_cast<long>(i));
                changed = true;
            }
        }
    }
    return result;
}

bool isConvex(const std::vector<MeshPoint>& ccw) {
    const size_t n = ccw.size();
    for (size_t i = 0; i < n; ++i) {
        if (cross(ccw[i], ccw[(i + 1) % n], ccw[(i + 2) % n]) < 0.0f)
            return false;
    }
    return true;
}

} // namespace

std::vector<MeshPoint> PolygonMesher::withoutRepeats(const std::vector<MeshPoint>& polygon) {
    std::vector<MeshPoint> result;
    result.reserve(polygon.size());
    for (const MeshPoint& p : polygon) {
        if (result.empty() || !samePoint(result.back(), p))
            result.push_back(p);
    }
    while (result.size() > 1 && samePoint(result.front(), result.back()))
        result.pop_back();
    return result;
}

float PolygonMesher::signedArea2(const std::vector<MeshPoint>& polygon) {
    float area = 0.0f;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const MeshPoint& p = polygon[i];
        const MeshPoint& q = polygon[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    return area;
}

int PolygonMesher::fill(const std::vector<MeshPoint>& polygon, const Rgba& color, std::vector<MeshVertex>& out) {
    std::vector<MeshPoint> poly = withoutCollinear(withoutRepeats(polygon));
    if (poly.size() < 3)
        return 0;
    if (signedArea2(poly) < 0.0f)
        std::vector<MeshPoint>(poly.rbegin(), poly.rend()).swap(poly);

    int triangles = 0;
    if (isConvex(poly)) {
        for (size_t i = 1; i + 1 < poly.size(); ++i, ++triangles)
            addTriangle(out, poly[0], poly[i], poly[i + 1], color);
        return triangles;
    }

    // Ear clipping: repeatedly cut off a convex corner whose triangle holds no other point.
    std::vector<size_t> ring(poly.size());
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = i;
    size_t guard = ring.size() * ring.size() + 8;
    size_t i = 0;
    while (ring.size() > 3 && guard-- > 0) {
        const size_t n = ring.size();
        const MeshPoint& a = poly[ring[(i + n - 1) % n]];
        const MeshPoint& b = poly[ring[i % n]];
        const MeshPoint& c = poly[ring[(i + 1) % n]];
        bool ear = cross(a, b, c) > 0.0f;
        for (size_t k = 0; ear && k < n; ++k) {
            const size_t idx = ring[k];
            if (idx == ring[(i + n - 1) % n] || idx == ring[i % n] || idx == ring[(i + 1) % n])
                continue;
            if (insideTriangle(poly[idx], a, b, c))
                ear = false;
        }
        if (ear) {
            addTriangle(out, a, b, c, color);
            ++triangles;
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

int PolygonMesher::outline(const std::vector<MeshPoint>& polygon, float lineWidth, const Rgba& color,
                           std::vector<MeshVertex>& out) {
    const std::vector<MeshPoint> poly = withoutRepeats(polygon);
    const size_t n = poly.size();
    if (n < 2 || lineWidth <= 0.0f)
        return 0;
    const float half = lineWidth * 0.5f;

    // Unit normal of each edge i (from point i to point i + 1).
    std::vector<MeshPoint> normals(n);
    for (size_t i = 0; i < n; ++i) {
        const MeshPoint& p = poly[i];
        const MeshPoint& q = poly[(i + 1) % n];
        const float dx = q.x - p.x;
        const float dy = q.y - p.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        normals[i] = len > 0.0f ? MeshPoint{-dy / len, dx / len} : MeshPoint{0.0f, 0.0f};
    }

    // Offsets of the inner and outer rim at each corner, from the mitre of its two edges.
    std::vector<MeshPoint> offset(n);
    for (size_t i = 0; i < n; ++i) {
        const MeshPoint& n0 = normals[(i + n - 1) % n];
        const MeshPoint& n1 = normals[i];
        float mx = n0.x + n1.x;
        float my = n0.y + n1.y;
        const float mlen = std::sqrt(mx * mx + my * my);
        if (mlen < 1e-6f) {
            offset[i] = MeshPoint{n1.x * half, n1.y * half};
            continue;
        }
        mx /= mlen;
        my /= mlen;
        const float cosHalf = mx * n1.x + my * n1.y;
        float scale = cosHalf > 1e-6f ? half / cosHalf : half;
        if (scale > 2.0f * half)
            scale = 2.0f * half;
        offset[i] = MeshPoint{mx * scale, my * scale};
    }

    int triangles = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const MeshPoint outerI{poly[i].x + offset[i].x, poly[i].y + offset[i].y};
        const MeshPoint innerI{poly[i].x - offset[i].x, poly[i].y - offset[i].y};
        const MeshPoint outerJ{poly[j].x + offset[j].x, poly[j].y + offset[j].y};
        const MeshPoint innerJ{poly[j].x - offset[j].x, poly[j].y - offset[j].y};
        addTriangle(out, outerI, innerI, outerJ, color);
        addTriangle(out, innerI, innerJ, outerJ, color);
        triangles += 2;
    }
    return triangles;
}

} // namespace engine
