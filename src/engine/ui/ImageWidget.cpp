/*
 * Shows one texture stretched over the widget's content size. Loading swaps the texture and file
 * name together, then resizes the widget if adaptation is on; drawing and scaling ahead both use
 * that content size, not the picture's own.
 */
#include "engine/ui/ImageWidget.h"

#include "engine/base/Factory.h"
#include "engine/nodes/DrawColor.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

ImageWidget* ImageWidget::create(const std::string& file) {
    return createInitialised<ImageWidget>(file);
}

bool ImageWidget::init() {
    return Widget::init();
}

bool ImageWidget::init(const std::string& file) {
    if (!Widget::init())
        return false;
    return file.empty() || loadPicture(file);
}

bool ImageWidget::loadPicture(const std::string& file) {
    Texture* loaded = TextureCache::instance().load(file);
    // A failed load returns before any member changes, so the old picture, name and size stay.
    if (!loaded)
        return false;
    setDrawn(texture_, loaded);
    file_ = file;
    if (adapt_)
        setContentSize(pictureSize());
    return true;
}

void ImageWidget::setAdaptToPicture(bool adapt) {
    adapt_ = adapt;
    // Switching adaptation on resizes at once to the picture already loaded; switching it off
    // leaves the size alone.
    if (adapt_ && texture_)
        setContentSize(pictureSize());
}

Size ImageWidget::pictureSize() const {
    return texture_ ? Size(static_cast<float>(texture_->width()), static_cast<float>(texture_->height())) : Size();
}

Widget* ImageWidget::createCloneInstance() const {
    return ImageWidget::create();
}

void ImageWidget::copyPropertiesFrom(const Widget& other) {
    if (const ImageWidget* image = dynamic_cast<const ImageWidget*>(&other)) {
        adapt_ = image->adapt_;
        setDrawn(texture_, image->texture_);
        file_ = image->file_;
    }
    Widget::copyPropertiesFrom(other);
}

bool ImageWidget::scaleAhead(Renderer& renderer) const {
    // Passes the same texture, width and height as draw, with the widget's current world
    // transform, so that the copy prepared fits the later drawing.
    return texture_ &&
           renderer.scaleAhead(*texture_, nodeToWorldTransform(), contentSize().width, contentSize().height);
}

void ImageWidget::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (texture_)
        renderer.drawTexture(*texture_, toWorld, contentSize().width, contentSize().height, DrawColor::of(*this));
}

} // namespace engine
