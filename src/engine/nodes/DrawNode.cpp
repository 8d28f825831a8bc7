/*
 * Collects filled polygons, outlines and segments as coloured triangles in one vertex list,
 * shapes_, and hands that list to the renderer. The list has two parts: fills first, then outlines
 * and segments, with fillVertices_ marking the border. The adding methods call changed() before
 * they touch the list, which drops the cached box and chunk boxes; drawnRect() and chunkBoxes()
 * rebuild them when next asked. Under a clip area, draw() uses the chunk boxes to send just the
 * parts that reach into it.
 */
#include "engine/nodes/DrawNode.h"

#include "engine/base/Factory.h"
#include "engine/nodes/DrawColor.h"
#include "engine/render/PolygonMesher.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstddef>

namespace engine {

DrawNode* DrawNode::create() {
    return createInitialised<DrawNode>();
}

bool DrawNode::init() {
    return Node::init();
}

template <class Mesh>
void DrawNode::addFill(const Mesh& mesh) {
    // With no outlines behind the fills, the mesh can append straight to shapes_ and no temporary
    // vector is needed.
    if (fillVertices_ == shapes_.size()) {
        mesh(shapes_);
        fillVertices_ = shapes_.size();
        return;
    }
    // Outlines follow: the fill goes in before them.
    std::vector<MeshVertex> fill;
    mesh(fill);
    // Inserting shifts the outlines back and keeps their order. With 6 fill vertices and 24
    // outline vertices, a new triangle goes in at index 6, fillVertices_ becomes 9 and the
    // outlines start at 9.
    shapes_.insert(shapes_.begin() + static_cast<std::ptrdiff_t>(fillVertices_), fill.begin(), fill.end());
    fillVertices_ += fill.size();
}

void DrawNode::addFilledPolygon(const std::vector<Vec2>& corners, const RgbaF& color) {
    changed();
    addFill([&](std::vector<MeshVertex>& out) { PolygonMesher::fill(corners, color, out); });
}

void DrawNode::addPolygonOutline(const std::vector<Vec2>& corners, const RgbaF& color) {
    changed();
    PolygonMesher::outline(corners, lineWidth_, color, shapes_);
}

void DrawNode::addPolygon(const std::vector<Vec2>& corners, const RgbaF& fill, float outlineWidth,
                          const RgbaF& outlineColor) {
    changed();
    addFill([&](std::vector<MeshVertex>& out) { PolygonMesher::fill(corners, fill, out); });
    if (outlineWidth > 0.0f)
        PolygonMesher::outline(corners, outlineWidth, outlineColor, shapes_);
}

void DrawNode::addSegment(const Vec2& from, const Vec2& to, float width, const RgbaF& color) {
    const Vec2 along = to - from;
    const float len = along.length();
    if (len <= 0.0f || width <= 0.0f)
        return;
    // The direction turned a quarter left and scaled to half the width. From (0,0) to (10,0) at
    // width 4 the factor is 0.2 and side is (0,2), so the corners are (0,-2), (10,-2), (10,2) and
    // (0,2).
    const Vec2 side = Vec2(-along.y, along.x) * (width * 0.5f / len);
    changed();
    // Appended at the end without moving fillVertices_, so a segment counts among the outlines and
    // stays above fills added later.
    PolygonMesher::fill({from - side, to - side, to + side, from + side}, color, shapes_);
}

void DrawNode::changed() {
    noteChange();
    dirty_ = true;
    boxKnown_ = false;
    chunksKnown_ = false;
}

void DrawNode::clear() {
    if (!shapes_.empty())
        noteChange();
    // Clearing the vector keeps its capacity, and with dirty_ false the next draw does not release
    // it, so new shapes can reuse the room.
    shapes_.clear();
    fillVertices_ = 0;
    dirty_ = false;
    boxKnown_ = false;
    chunksKnown_ = false;
}

Rect DrawNode::drawnRect() const {
    // Asked for at every frame that draws or places the node: found once per change.
    if (boxKnown_)
        return box_;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The first vertex sets all four bounds; starting from the zeros would wrongly pull the origin
    // into the box. With no shapes the result is a zero rectangle.
    bool any = false;
    for (const MeshVertex& v : shapes_) {
        x0 = any ? std::min(x0, v.x) : v.x;
        y0 = any ? std::min(y0, v.y) : v.y;
        x1 = any ? std::max(x1, v.x) : v.x;
        y1 = any ? std::max(y1, v.y) : v.y;
        any = true;
    }
    box_ = Rect(x0, y0, x1 - x0, y1 - y0);
    boxKnown_ = true;
    return box_;
}

const std::vector<Rect>& DrawNode::chunkBoxes() {
    if (chunksKnown_)
        return chunkBoxes_;
    chunkBoxes_.clear();
    // A chunk is 96 vertices, or 32 whole triangles, so its limits never cut through one. The last
    // chunk may be shorter: 250 vertices give 96, 96 and 58.
    for (size_t first = 0; first < shapes_.size(); first += kChunkVertices) {
        const size_t end = std::min(shapes_.size(), first + kChunkVertices);
        float x0 = shapes_[first].x, y0 = shapes_[first].y, x1 = x0, y1 = y0;
        for (size_t i = first + 1; i < end; ++i) {
            x0 = std::min(x0, shapes_[i].x);
            y0 = std::min(y0, shapes_[i].y);
            x1 = std::max(x1, shapes_[i].x);
            y1 = std::max(y1, shapes_[i].y);
        }
        chunkBoxes_.push_back(Rect(x0, y0, x1 - x0, y1 - y0));
    }
    chunksKnown_ = true;
    return chunkBoxes_;
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (dirty_) {
        // The shapes are likely complete: no room kept for more.
        shapes_.shrink_to_fit();
        dirty_ = false;
    }
    const RgbaF colour = DrawColor::of(*this);
    if (!renderer.clipping() || shapes_.size() <= kChunkVertices) {
        renderer.drawMesh(shapes_, toWorld, colour);
        return;
    }
    // A frame that renews part of the screen draws the runs of triangles that reach into it,
    // consecutive ones together and all in their order.
    const std::vector<Rect>& boxes = chunkBoxes();
    size_t runFirst = 0, runEnd = 0;
    for (size_t c = 0; c < boxes.size(); ++c) {
        if (!renderer.reachesClipArea(toWorld, boxes[c]))
            continue;
        const size_t first = c * kChunkVertices;
        // A gap since the last reached chunk ends the run. With 400 vertices and chunks 0, 1 and 3
        // reached, vertices 0 to 191 are drawn here when chunk 3 comes up, and 288 to 383 after
        // the loop.
        if (first != runEnd) {
            renderer.drawMesh(shapes_.data() + runFirst, runEnd - runFirst, toWorld, colour);
            runFirst = first;
        }
        runEnd = std::min(shapes_.size(), first + kChunkVertices);
    }
    renderer.drawMesh(shapes_.data() + runFirst, runEnd - runFirst, toWorld, colour);
}

} // namespace engine
