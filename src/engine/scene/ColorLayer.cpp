#include "engine/scene/ColorLayer.h"

#include "engine/director/Director.h"

namespace engine {

ColorLayer* ColorLayer::create(const Color4B& colour) {
    ColorLayer* layer = new (std::nothrow) ColorLayer();
    if (layer && layer->initWithColor(colour)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

ColorLayer* ColorLayer::create(const Color4B& colour, float width, float height) {
    ColorLayer* layer = new (std::nothrow) ColorLayer();
    if (layer && layer->initWithColor(colour, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ColorLayer::initWithColor(const Color4B& colour) {
    const Size visible = Director::instance()->visibleSize();
    return initWithColor(colour, visible.width, visible.height);
}

bool ColorLayer::initWithColor(const Color4B& colour, float width, float height) {
    if (!Layer::init())
        return false;
    setContentSize(Size(width, height));
    setColor(Color3B(colour.r, colour.g, colour.b));
    setOpacity(colour.a);
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

Color4B ColorLayer::fillColor() const {
    return {color().r, color().g, color().b, opacity()};
}

Color4B ColorLayer::displayedFillColor() const {
    const Color3B c = displayedColor();
    return {c.r, c.g, c.b, displayedOpacity()};
}

} // namespace engine
