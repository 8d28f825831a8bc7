#include "screens/BaseView.h"

#include "engine/actions/EaseBackOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/base/Rgba8.h"
#include "engine/director/Director.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/Widget.h"
#include "screens/VisibleRect.h"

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

engine::Widget* BaseView::addScreenLayout(const char* file) {
    engine::Widget* root = engine::LayoutLoader::load(file);
    if (!root)
        return nullptr;
    root->setContentSize(engine::Director::instance()->visibleSize());
    engine::LayoutPass::apply(root);
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root->setPosition(VisibleRect::center());
    addChild(root);
    return root;
}

void BaseView::popIn(engine::Node* panel) {
    const float width = panel->contentSize().width;
    const float visibleWidth = engine::Director::instance()->visibleSize().width;
    const float targetScale = width > visibleWidth ? visibleWidth / width : 1.0f;
    panel->setScale(0.0f);
    panel->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kOpenDuration, targetScale)));
}
