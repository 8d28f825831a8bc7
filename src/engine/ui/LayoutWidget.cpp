/*
 * Fills one rectangle with the background colour and reports, from the same colour and size, the
 * area it draws on and the area it hides completely.
 */
#include "engine/ui/LayoutWidget.h"

#include "engine/base/Factory.h"
#include "engine/nodes/DrawColor.h"
#include "engine/render/Renderer.h"

namespace engine {

LayoutWidget* LayoutWidget::create() {
    return createInitialised<LayoutWidget>();
}

bool LayoutWidget::init() {
    return Widget::init();
}

Widget* LayoutWidget::createCloneInstance() const {
    return LayoutWidget::create();
}

void LayoutWidget::copyPropertiesFrom(const Widget& other) {
    if (const LayoutWidget* l = dynamic_cast<const LayoutWidget*>(&other))
        setDrawn(background_, l->background_);
    Widget::copyPropertiesFrom(other);
}

Rect LayoutWidget::drawnRect() const {
    return background_.a > 0.0f ? Rect(Vec2(), contentSize()) : Rect();
}

Rect LayoutWidget::opaqueRect() const {
    // The widget's own tint counts too: a background alpha of 1 multiplied by a tint alpha of 0.5
    // gives 0.5, hence no opaque area.
    return DrawColor::multiply(background_, DrawColor::of(*this)).a >= 1.0f ? Rect(Vec2(), contentSize()) : Rect();
}

Rect LayoutWidget::opaqueRectUnfaded() const {
    // Judges the background alone, so a solid one still counts while the widget's own opacity is
    // lowered.
    return background_.a >= 1.0f ? Rect(Vec2(), contentSize()) : Rect();
}

void LayoutWidget::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (background_.a <= 0.0f)
        return;
    renderer.fillRect(toWorld, contentSize().width, contentSize().height,
                      DrawColor::multiply(background_, DrawColor::of(*this)));
}

} // namespace engine
