#include "screens/BaseView.h"

#include "engine/base/Rgba8.h"

bool BaseView::init() {
    if (!initColored(engine::Rgba8(0, 0, 0, kBackdropAlpha)))
        return false;
    setLocalZOrder(kViewZOrder);
    // The layer's touch listener takes one touch at a time and swallows what it claims.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    initUI();
    return true;
}

bool BaseView::onTouchBegan(engine::Touch* /*touch*/) {
    return true;
}

void BaseView::onEntryTransitionFinished() {
    ColorLayer::onEntryTransitionFinished();
}

void BaseView::onExit() {
    ColorLayer::onExit();
}

void BaseView::dismiss() {
    removeFromParent();
}
