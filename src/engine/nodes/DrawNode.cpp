#include "engine/nodes/DrawNode.h"

#include "engine/base/Factory.h"
#include "engine/nodes/DrawColor.h"
#include "engine/render/PolygonMesher.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

DrawNode* DrawNode::create() {
    return createInitialised<DrawNode>();
}

bool DrawNode::init() {
    return Node::init();
}

void DrawNode::addFilledPolygon(const std::vector<Vec2>& corners, const RgbaF& color) {
    changed();
    PolygonMesher::fill(corners, color, fills_);
}

void DrawNode::addPolygonOutline(const std::vector<Vec2>& corners, const RgbaF& color) {
    changed();
    PolygonMesher::outline(corners, lineWidth_, color, outlines_);
}

void DrawNode::addPolygon(const std::vector<Vec2>& corners, const RgbaF& fill, float outlineWidth,
                          const RgbaF& outlineColor) {
    changed();
    PolygonMesher::fill(corners, fill, fills_);
    if (outlineWidth > 0.0f)
        PolygonMesher::outline(corners, outlineWidth, outlineColor, outlines_);
}

void DrawNode::addSegment(const Vec2& from, const Vec2& to, float width, const RgbaF& color) {
    const Vec2 along = to - from;
    const float len = along.length();
    if (len <= 0.0f || width <= 0.0f)
        return;
    const Vec2 side = Vec2(-along.y, along.x) * (width * 0.5f / len);
    changed();
    PolygonMesher::fill({from - side, to - side, to + side, from + side}, color, outlines_);
}

void DrawNode::changed() {
    noteChange();
    dirty_ = true;
    boxKnown_ = false;
}

void DrawNode::clear() {
    if (!fills_.empty() || !outlines_.empty())
        noteChange();
    fills_.clear();
    outlines_.clear();
    combined_.clear();
    dirty_ = false;
    boxKnown_ = false;
}

Rect DrawNode::drawnRect() const {
    // Asked for at every frame that draws or places the node: found once per change.
    if (boxKnown_)
        return box_;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (const std::vector<MeshVertex>* shapes : {&fills_, &outlines_}) {
        for (const MeshVertex& v : *shapes) {
            x0 = any ? std::min(x0, v.x) : v.x;
            y0 = any ? std::min(y0, v.y) : v.y;
            x1 = any ? std::max(x1, v.x) : v.x;
            y1 = any ? std::max(y1, v.y) : v.y;
            any = true;
        }
    }
    box_ = Rect(x0, y0, x1 - x0, y1 - y0);
    boxKnown_ = true;
    return box_;
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (dirty_) {
        combined_.clear();
        combined_.reserve(fills_.size() + outlines_.size());
        combined_.insert(combined_.end(), fills_.begin(), fills_.end());
        combined_.insert(combined_.end(), outlines_.begin(), outlines_.end());
        dirty_ = false;
    }
    renderer.drawMesh(combined_, toWorld, DrawColor::of(*this));
}

} // namespace engine
