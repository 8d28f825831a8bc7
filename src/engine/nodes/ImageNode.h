#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Texture;

// A node that shows a picture stretched over its content rectangle. Its content size starts
// as the picture's size in pixels (one pixel per design unit) and may be changed freely.
class ImageNode : public Node {
public:
    // A node showing a picture file (resource name or absolute path); null when the file is
    // missing or cannot be decoded.
    static ImageNode* create(const std::string& file);

    // A node showing an already loaded texture (which the caller keeps alive); null for null.
    static ImageNode* createWithTexture(Texture* texture);

    // A node with no picture yet; it draws nothing until one is set.
    static ImageNode* createEmpty();

    bool init() override;
    bool init(const std::string& file);
    bool init(Texture* texture);

    // Replaces the picture; with resize the content size becomes the picture's size. False
    // (picture unchanged) when the file cannot be loaded.
    bool setPicture(const std::string& file, bool resize = true);

    // Replaces the picture with a loaded texture (null clears it).
    void setTexture(Texture* texture, bool resize = true);

    // The picture shown, or null.
    Texture* texture() const { return texture_; }

    // The file the picture came from (empty for textures made at run time).
    const std::string& pictureFile() const { return file_; }

    // The picture's own size in pixels (0 x 0 without a picture).
    Size pictureSize() const;

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    Rect drawnRect() const override { return Rect(Vec2(), contentSize()); }

protected:
    ImageNode() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

private:
    Texture* texture_ = nullptr;
    std::string file_;
};

} // namespace engine
