#pragma once

#include "engine/base/RgbaF.h"
#include "engine/ui/Widget.h"

namespace engine {

// A plain container widget that groups and places other widgets, optionally filling its
// rectangle with a background colour.
class LayoutWidget : public Widget {
public:
    // An empty container without background; null when it cannot be made.
    static LayoutWidget* create();

    bool init() override;

    // Fills the rectangle with a colour (alpha 0, the default, draws nothing).
    const RgbaF& backgroundColor() const { return background_; }
    void setBackgroundColor(const RgbaF& color) { setDrawn(background_, color); }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    // The content rectangle when there is a background.
    Rect drawnRect() const override;
    // The content rectangle while the background and the widget are fully opaque.
    Rect opaqueRect() const override;
    Rect opaqueRectUnfaded() const override;

protected:
    LayoutWidget() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
    Widget* createCloneInstance() const override;
    void copyPropertiesFrom(const Widget& other) override;

private:
    RgbaF background_{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace engine
