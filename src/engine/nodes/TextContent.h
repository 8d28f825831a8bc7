#pragma once

#include "engine/base/Rgba8.h"
#include "engine/base/RgbaF.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/render/TextCache.h"

#include <string>

namespace engine {

class Node;
class Renderer;

// The text a text node or a text widget shows: string, font, size, colour, wrapping and
// alignment, with its measured size in design units and the drawing of it. Glyphs are
// rendered at the output's pixel scale so they stay sharp on any screen.
class TextContent {
public:
    // Empty text in "Arial" at size 24, white.
    TextContent();

    // The node showing the text, told before each change of its look (may be null).
    void setOwner(Node* owner) { owner_ = owner; }

    // The text shown.
    const std::string& text() const { return text_; }
    void setText(const std::string& text);

    // The font name as given (resolved by the font library).
    const std::string& fontName() const { return fontName_; }
    void setFontName(const std::string& name);

    // The font size in design units, kept within 1 ... 1024.
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);

    // The text colour (default opaque white).
    const Rgba8& color() const { return color_; }
    void setColor(const Rgba8& color);

    // Line-breaking width in design units (at most 16384); 0 keeps one line except at newlines.
    float wrapWidth() const { return wrapWidth_; }
    void setWrapWidth(float width);

    // How wrapped lines line up.
    TextAlign alignment() const { return align_; }
    void setAlignment(TextAlign align);

    // The size of the text in design units.
    const Size& size() const { return size_; }

    // The rectangle the text covers when drawn over (0, 0)-(width, height): the text centred
    // in it, with the rectangle itself.
    Rect drawnRect(float width, float height) const;

    // Draws the text over the rectangle (0, 0)-(width, height) of the space placed by toWorld,
    // its colour modulated by modulate.
    void draw(Renderer& renderer, const AffineTransform& toWorld, float width, float height,
              const RgbaF& modulate) const;

private:
    // Tells the owner that the look is about to change.
    void willChange();
    void remeasure();

    std::string text_;
    std::string fontName_ = "Arial";
    std::string fontFile_;
    float fontSize_ = 24.0f;
    Rgba8 color_;
    float wrapWidth_ = 0.0f;
    TextAlign align_ = TextAlign::Center;
    Size size_;
    Node* owner_ = nullptr;
};

} // namespace engine
