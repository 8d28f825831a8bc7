/*
 * The setters in this code change the held text content and then copy its measured size into the
 * node's content size, and drawing hands that content size back as the rectangle to place the text
 * in.
 */
#include "engine/nodes/TextNode.h"

#include "engine/base/Factory.h"
#include "engine/nodes/DrawColor.h"

namespace engine {

TextNode* TextNode::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createInitialised<TextNode>(text, fontName, fontSize);
}

bool TextNode::init() {
    return init(std::string(), "Arial", 24.0f);
}

bool TextNode::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Node::init())
        return false;
    // Comes before the content's setters, since they tell the owner of a change before making it.
    content_.setOwner(this);
    content_.setFontName(fontName);
    content_.setFontSize(fontSize);
    content_.setText(text);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The lines above go to the content directly, so one fit covers font, size and text together.
    fitSize();
    return true;
}

void TextNode::setText(const std::string& text) {
    content_.setText(text);
    fitSize();
}

void TextNode::setFontName(const std::string& name) {
    content_.setFontName(name);
    fitSize();
}

void TextNode::setFontSize(float size) {
    content_.setFontSize(size);
    fitSize();
}

void TextNode::setWrapWidth(float width) {
    content_.setWrapWidth(width);
    fitSize();
}

void TextNode::setAlignment(TextAlign align) {
    content_.setAlignment(align);
    fitSize();
}

Rect TextNode::drawnRect() const {
    return content_.drawnRect(contentSize().width, contentSize().height);
}

void TextNode::draw(Renderer& renderer, const AffineTransform& toWorld) {
    content_.draw(renderer, toWorld, contentSize().width, contentSize().height, DrawColor::of(*this));
}

} // namespace engine
