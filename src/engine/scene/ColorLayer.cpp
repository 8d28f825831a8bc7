/*
 * Builds layers filled with one colour and tells how that fill appears on screen. Both create
 * overloads end in the sized initColored, which keeps the fill in the node's own size, colour and
 * opacity, so the Node setters record its changes too.
 */
#include "engine/scene/ColorLayer.h"

#include "engine/director/Director.h"

namespace engine {

ColorLayer* ColorLayer::create(const Rgba8& colour) {
    ColorLayer* layer = new (std::nothrow) ColorLayer();
    if (layer && layer->initColored(colour)) {
        layer->autorelease();
        return layer;
    }
    // Reached with null when the allocation failed, which delete accepts, or with a layer that
    // failed to initialise and is not yet in the autorelease pool.
    delete layer;
    return nullptr;
}

ColorLayer* ColorLayer::create(const Rgba8& colour, float width, float height) {
    ColorLayer* layer = new (std::nothrow) ColorLayer();
    if (layer && layer->initColored(colour, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ColorLayer::initColored(const Rgba8& colour) {
    const Size visible = Director::instance()->visibleSize();
    return initColored(colour, visible.width, visible.height);
}

bool ColorLayer::initColored(const Rgba8& colour, float width, float height) {
    if (!Layer::init())
        return false;
    setContentSize(Size(width, height));
    setColor(Rgb8(colour.r, colour.g, colour.b));
    setOpacity(colour.a);
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

Rgba8 ColorLayer::fillColor() const {
    return {color().r, color().g, color().b, opacity()};
}

// With b and c zero the edges stay parallel to the axes, so the transformed box is the filled area
// itself, not a larger box around a turned one.
bool ColorLayer::dimsAllOf(const Rect& world, const AffineTransform& toWorld) const {
    const uint8_t alpha = displayedFillColor().a;
    return alpha > 0 && alpha < 255 && toWorld.b == 0.0f && toWorld.c == 0.0f &&
           toWorld.applyToRect(drawnRect()).containsRect(world);
}

Rgba8 ColorLayer::displayedFillColor() const {
    const Rgb8 c = displayedColor();
    return {c.r, c.g, c.b, displayedOpacity()};
}

} // namespace engine
