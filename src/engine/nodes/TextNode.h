#pragma once

#include "engine/nodes/TextContent.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

// A node that shows UTF-8 text in a named font at a size (in design units) and a text colour.
// Its content size is the size of the text and its anchor is the centre by default; with a
// wrap width the text breaks into lines no wider than that. The text colour is further tinted
// by the node's colour and opacity, so tint and fade actions work on text too.
class TextNode : public Node {
public:
    // A text node; the font name is resolved by the font library ("Arial" is Liberation Sans).
    // Null when it cannot be made.
    static TextNode* create(const std::string& text, const std::string& fontName, float fontSize);

    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    // The text shown; setting it resizes the node to the new text.
    const std::string& text() const { return content_.text(); }
    void setText(const std::string& text);

    // The font name as given.
    const std::string& fontName() const { return content_.fontName(); }
    void setFontName(const std::string& name);

    // The font size in design units.
    float fontSize() const { return content_.fontSize(); }
    void setFontSize(float size);

    // The text colour (default opaque white).
    const Rgba8& textColor() const { return content_.color(); }
    void setTextColor(const Rgba8& color) { content_.setColor(color); }

    // Line-breaking width in design units; 0 (the default) keeps one line except at newlines.
    float wrapWidth() const { return content_.wrapWidth(); }
    void setWrapWidth(float width);

    // How wrapped lines line up (default centred).
    TextAlign alignment() const { return content_.alignment(); }
    void setAlignment(TextAlign align);

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    // The content rectangle, and the text where it reaches outside it.
    Rect drawnRect() const override;

protected:
    TextNode() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

private:
    void fitSize() { setContentSize(content_.size()); }
    TextContent content_;
};

} // namespace engine
