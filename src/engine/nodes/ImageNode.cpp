/*
 * Shows one texture stretched over the node's content rectangle. Setting a picture by file goes
 * through the texture cache and then setTexture(), which swaps the texture and, if asked, resizes
 * the node to it; draw() reads both back each time.
 */
#include "engine/nodes/ImageNode.h"

#include "engine/base/Factory.h"
#include "engine/nodes/DrawColor.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

ImageNode* ImageNode::create(const std::string& file) {
    return createInitialised<ImageNode>(file);
}

ImageNode* ImageNode::createWithTexture(Texture* texture) {
    return createInitialised<ImageNode>(texture);
}

ImageNode* ImageNode::createEmpty() {
    return createInitialised<ImageNode>();
}

bool ImageNode::init() {
    return Node::init();
}

bool ImageNode::init(const std::string& file) {
    return Node::init() && setPicture(file, true);
}

bool ImageNode::init(Texture* texture) {
    if (!texture || !Node::init())
        return false;
    setTexture(texture, true);
    return true;
}

bool ImageNode::setPicture(const std::string& file, bool resize) {
    Texture* loaded = TextureCache::instance().load(file);
    if (!loaded)
        return false;
    setTexture(loaded, resize);
    // Must follow setTexture(), which clears file_ because a texture passed in directly has no
    // file name.
    file_ = file;
    return true;
}

void ImageNode::setTexture(Texture* texture, bool resize) {
    setDrawn(texture_, texture);
    file_.clear();
    // For a null texture pictureSize() is 0 x 0, so clearing the picture with resize also
    // collapses the content size.
    if (resize)
        setContentSize(pictureSize());
}

Size ImageNode::pictureSize() const {
    return texture_ ? Size(static_cast<float>(texture_->width()), static_cast<float>(texture_->height())) : Size();
}

void ImageNode::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_)
        return;
    renderer.drawTexture(*texture_, toWorld, contentSize().width, contentSize().height, DrawColor::of(*this));
}

} // namespace engine
