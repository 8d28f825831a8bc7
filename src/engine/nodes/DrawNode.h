#pragma once

#include "engine/base/RgbaF.h"
#include "engine/render/MeshVertex.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

// A node that draws vector shapes in its own space: filled polygons (convex or concave) and
// closed polygon outlines of a line width. Every outline is drawn after every fill, whatever
// order they were added in, so an outline is never covered by a fill of the same node. The
// shapes stay until clear(); children are drawn on top of them.
class DrawNode : public Node {
public:
    // A new empty draw node with line width 1; null when it cannot be made.
    static DrawNode* create();

    bool init() override;

    // Width of the outlines added from now on, in the node's units (default 1).
    float lineWidth() const { return lineWidth_; }
    void setLineWidth(float width) { lineWidth_ = width; }

    // Adds a filled polygon of a colour. Fewer than three distinct corners add nothing.
    void addFilledPolygon(const std::vector<Vec2>& corners, const RgbaF& color);

    // Adds the closed outline of a polygon, lineWidth wide, in a colour.
    void addPolygonOutline(const std::vector<Vec2>& corners, const RgbaF& color);

    // Adds a filled polygon with an outline of its own width (no outline when width is 0).
    void addPolygon(const std::vector<Vec2>& corners, const RgbaF& fill, float outlineWidth,
                    const RgbaF& outlineColor);

    // Adds a straight line segment of a width.
    void addSegment(const Vec2& from, const Vec2& to, float width, const RgbaF& color);

    // Removes every shape (children stay).
    void clear();

    // Number of triangles held for fills and for outlines (for tests and benchmarks).
    size_t fillTriangleCount() const { return fillVertices_ / 3; }
    size_t outlineTriangleCount() const { return (shapes_.size() - fillVertices_) / 3; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    // The box around the shapes.
    Rect drawnRect() const override;

protected:
    DrawNode() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

private:
    // The shapes are about to change.
    void changed();
    // Adds a fill meshed by mesh (which appends to the vector it is given) after the fills.
    template <class Mesh>
    void addFill(const Mesh& mesh);

    // The triangles of every fill followed by those of every outline, drawn in one call.
    std::vector<MeshVertex> shapes_;
    // How many of them (from the start) are the fills'.
    size_t fillVertices_ = 0;
    // Shapes were added since the last draw (which lets go of the room they grew into).
    bool dirty_ = false;
    // The box around the shapes, once found.
    mutable Rect box_;
    mutable bool boxKnown_ = false;
    // The boxes around each run of kChunkVertices vertices, once found: under a clip area the
    // runs that lie wholly outside it are passed by without looking at their triangles.
    static constexpr size_t kChunkVertices = 96;
    const std::vector<Rect>& chunkBoxes();
    std::vector<Rect> chunkBoxes_;
    bool chunksKnown_ = false;
    float lineWidth_ = 1.0f;
};

} // namespace engine
