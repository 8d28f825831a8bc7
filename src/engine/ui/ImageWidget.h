#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Texture;

// A widget showing a picture stretched over its rectangle. By default it adapts its size to
// each picture it loads; with adaptation switched off it keeps the size it was given.
class ImageWidget : public Widget {
public:
    // A widget showing a picture file (empty for none); null when a named picture cannot be
    // loaded.
    static ImageWidget* create(const std::string& file = std::string());

    bool init() override;
    bool init(const std::string& file);

    // Loads a picture (resource name or absolute path). False, keeping the old picture, when
    // it cannot be loaded.
    bool loadPicture(const std::string& file);

    // Whether loading a picture sets the widget's size to the picture's (default true).
    bool adaptsToPicture() const { return adapt_; }
    void setAdaptToPicture(bool adapt);

    // The picture file shown (empty for none).
    const std::string& pictureFile() const { return file_; }

    // The picture's own size in pixels (0 x 0 without a picture).
    Size pictureSize() const;

    // Asks renderer to scale ahead on a thread the copy of the picture that drawing the
    // widget where it stands now makes (see Renderer::scaleAhead); false when nothing started.
    bool scaleAhead(Renderer& renderer) const;

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    Rect drawnRect() const override { return Rect(Vec2(), contentSize()); }

protected:
    ImageWidget() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
    Widget* createCloneInstance() const override;
    void copyPropertiesFrom(const Widget& other) override;

private:
    Texture* texture_ = nullptr;
    std::string file_;
    bool adapt_ = true;
};

} // namespace engine
