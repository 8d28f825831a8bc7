#include "engine/nodes/DrawNode.h"

#include "engine/base/Factory.h"
#include "engine/nodes/DrawColor.h"
#include "engine/render/PolygonMesher.h"
#include "engine/render/Renderer.h"

namespace engine {

DrawNode* DrawNode::create() {
    return createInitialised<DrawNode>();
}

bool DrawNode::init() {
    return Node::init();
}

void DrawNode::addFilledPolygon(const std::vector<Vec2>& corners, const Color4F& color) {
    PolygonMesher::fill(corners, color, fills_);
}

void DrawNode::addPolygonOutline(const std::vector<Vec2>& corners, const Color4F& color) {
    PolygonMesher::outline(corners, lineWidth_, color, outlines_);
}

void DrawNode::addPolygon(const std::vector<Vec2>& corners, const Color4F& fill, float outlineWidth,
                          const Color4F& outlineColor) {
    PolygonMesher::fill(corners, fill, fills_);
    if (outlineWidth > 0.0f)
        PolygonMesher::outline(corners, outlineWidth, outlineColor, outlines_);
}

void DrawNode::addSegment(const Vec2& from, const Vec2& to, float width, const Color4F& color) {
    const Vec2 along = to - from;
    const float len = along.length();
    if (len <= 0.0f || width <= 0.0f)
        return;
    const Vec2 side = Vec2(-along.y, along.x) * (width * 0.5f / len);
    PolygonMesher::fill({from - side, to - side, to + side, from + side}, color, outlines_);
}

void DrawNode::clear() {
    fills_.clear();
    outlines_.clear();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& toWorld) {
    const Color4F modulate = DrawColor::of(*this);
    renderer.drawMesh(fills_, toWorld, modulate);
    renderer.drawMesh(outlines_, toWorld, modulate);
}

} // namespace engine
