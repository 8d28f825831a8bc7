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
        background_ = l->background_;
    Widget::copyPropertiesFrom(other);
}

void LayoutWidget::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (background_.a <= 0.0f)
        return;
    const float w = contentSize().width, h = contentSize().height;
    const float xs[6] = {0, w, w, 0, w, 0};
    const float ys[6] = {0, 0, h, 0, h, h};
    std::vector<MeshVertex> mesh(6);
    for (int i = 0; i < 6; ++i) {
        mesh[i].x = xs[i];
        mesh[i].y = ys[i];
        mesh[i].color = background_;
    }
    renderer.drawMesh(mesh, toWorld, DrawColor::of(*this));
}

} // namespace engine
