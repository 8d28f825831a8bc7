#include "engine/nodes/TextContent.h"

#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The largest font size and wrap width kept; nothing on a screen comes near them, and they keep
// every conversion to whole pixels defined whatever a caller passes (infinity included).
constexpr float kMaxFontSize = 1024.0f;
constexpr float kMaxWrapWidth = 16384.0f;

int pixelSizeOf(float size) {
    // NaN fails every comparison and so becomes 1.
    if (!(size >= 1.0f))
        return 1;
    return static_cast<int>(std::lround(std::min(size, kMaxFontSize)));
}

int wrapPixelsOf(float width) {
    if (!(width > 0.0f))
        return 0;
    return static_cast<int>(std::min(width, kMaxWrapWidth));
}

} // namespace

TextContent::TextContent() {
    remeasure();
}

void TextContent::setText(const std::string& text) {
    if (text == text_)
        return;
    willChange();
    text_ = text;
    remeasure();
}

void TextContent::setFontName(const std::string& name) {
    if (name == fontName_)
        return;
    willChange();
    fontName_ = name;
    remeasure();
}

void TextContent::setFontSize(float size) {
    const float fitted = size >= 1.0f ? std::min(size, kMaxFontSize) : 1.0f;
    if (fitted == fontSize_)
        return;
    willChange();
    fontSize_ = fitted;
    remeasure();
}

void TextContent::setColor(const Rgba8& color) {
    if (color == color_)
        return;
    willChange();
    color_ = color;
}

void TextContent::setWrapWidth(float width) {
    const float fitted = width > 0.0f ? std::min(width, kMaxWrapWidth) : 0.0f;
    if (fitted == wrapWidth_)
        return;
    willChange();
    wrapWidth_ = fitted;
    remeasure();
}

void TextContent::setAlignment(TextAlign align) {
    if (align == align_)
        return;
    willChange();
    align_ = align;
    remeasure();
}

void TextContent::willChange() {
    if (owner_)
        owner_->noteChange();
}

Rect TextContent::drawnRect(float width, float height) const {
    const Rect box(0.0f, 0.0f, width, height);
    const Rect text((width - size_.width) * 0.5f, (height - size_.height) * 0.5f, size_.width, size_.height);
    return box.isEmpty() ? text : box.unionWith(text);
}

void TextContent::remeasure() {
    FontLibrary& fonts = FontLibrary::instance();
    fontFile_ = fonts.fileFor(fontName_, text_);
    const int px = pixelSizeOf(fontSize_);
    int w = 0, h = 0;
    if (wrapWidth_ > 0.0f || text_.find('\n') != std::string::npos) {
        // SDL_ttf cannot measure wrapped text: it is laid out at design size, in one bit a pixel,
        // and only its size kept; the picture drawn is rendered at the size it shows at.
        TextCache::instance().measure(fontFile_, px, text_, wrapPixelsOf(wrapWidth_), align_, w, h);
    } else {
        fonts.measure(fontFile_, px, text_, w, h);
    }
    size_ = Size(static_cast<float>(w), static_cast<float>(h));
}

void TextContent::draw(Renderer& renderer, const AffineTransform& toWorld, float width, float height,
                       const RgbaF& modulate) const {
    if (text_.empty())
        return;
    // A text not shown yet is rendered when it shows: the cache drops texts left undrawn.
    if (renderer.preparing() || renderer.holdsBackUnderCover())
        return;
    const float scale = renderer.pixelsPerUnit();
    Texture* t = TextCache::instance().render(fontFile_, pixelSizeOf(fontSize_ * scale), text_,
                                              wrapPixelsOf(wrapWidth_ * scale), align_);
    if (!t)
        return;
    const RgbaF tint(color_.r / 255.0f * modulate.r, color_.g / 255.0f * modulate.g, color_.b / 255.0f * modulate.b,
                       color_.a / 255.0f * modulate.a);
    // The text keeps its own proportions, centred in the rectangle it is given.
    const float w = size_.width, h = size_.height;
    const AffineTransform centred = toWorld * AffineTransform::translation((width - w) * 0.5f, (height - h) * 0.5f);
    renderer.drawTexture(*t, centred, w, h, tint);
}

} // namespace engine
