/*
 * Puts a dim layer over its parent that claims every touch, and keeps one layout root and one
 * opened panel fitted to the visible area. init calls the virtual initUI, where a subclass usually
 * goes through setUpPanel: that loads the layout with addScreenLayout and opens the panel with
 * popIn. Those two steps remember their node in screenLayout_ and openedPanel_, which
 * onScreenResized later refits. Resizing is heard from onEntryTransitionFinished until onExit.
 */
#include "screens/BaseView.h"

#include "engine/actions/EaseBackOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/base/Rgba8.h"
#include "engine/director/Director.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "screens/VisibleRect.h"
#include "screens/WidgetLookup.h"

bool BaseView::init() {
    if (!initColored(engine::Rgba8(0, 0, 0, kBackdropAlpha)))
        return false;
    setLocalZOrder(kViewZOrder);
    // The layer's touch listener takes one touch at a time and swallows what it claims.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // A failed build is only recorded: init still returns true, and createBuilt turns the false
    // built_ into null. While initUI runs, isBuilt is still false.
    built_ = initUI();
    return true;
}

bool BaseView::onTouchBegan(engine::Touch* /*touch*/) {
    return true;
}

void BaseView::onEntryTransitionFinished() {
    ColorLayer::onEntryTransitionFinished();
    engine::NotificationCenter& centre = engine::Director::instance()->notifications();
    // Removing first leaves one registration when the view enters again, so a resize calls
    // onScreenResized once.
    centre.removeObserver(this, engine::Director::kScreenResizedNotification);
    centre.addObserver(this, engine::Director::kScreenResizedNotification, [this](engine::Object*) {
        // The reset comes first because onScreenResized reads VisibleRect::center, which must
        // already describe the new area.
        VisibleRect::reset();
        onScreenResized();
    });
}

void BaseView::onExit() {
    engine::Director::instance()->notifications().removeObserver(this, engine::Director::kScreenResizedNotification);
    ColorLayer::onExit();
}

void BaseView::onScreenResized() {
    const engine::Size visible = engine::Director::instance()->visibleSize();
    setContentSize(visible);
    if (screenLayout_) {
        screenLayout_->setContentSize(visible);
        engine::LayoutPass::apply(screenLayout_);
        screenLayout_->setPosition(VisibleRect::center());
    }
    if (openedPanel_) {
        // A pop-in still running would keep driving the scale towards its old target and overwrite
        // the one set next.
        openedPanel_->stopAllActions();
        openedPanel_->setScale(fittingScale(openedPanel_));
    }
}

BaseView* BaseView::topmostOn(engine::Node* root) {
    BaseView* topmost = nullptr;
    if (!root)
        return nullptr;
    // Drawing order: the last view drawn is the one on top.
    root->walkInDrawOrder([&](engine::Node* node) {
        if (BaseView* view = dynamic_cast<BaseView*>(node))
            if (view->isVisible())
                topmost = view;
    });
    return topmost;
}

void BaseView::dismiss() {
    // The parent may hold the last reference, so a caller must not touch the view's members
    // afterwards.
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
    // A plain pointer, since the view owns the root as its child. A second call replaces it, and
    // resizing then refits the newer root alone.
    screenLayout_ = root;
    return root;
}

float BaseView::fittingScale(const engine::Node* panel) {
    const float width = panel->contentSize().width;
    const float visibleWidth = engine::Director::instance()->visibleSize().width;
    // A panel 800 wide on a 640 wide screen gets 0.8, and one 500 wide stays at 1. Height plays no
    // part.
    return width > visibleWidth ? visibleWidth / width : 1.0f;
}

void BaseView::popIn(engine::Node* panel) {
    openedPanel_ = panel;
    panel->setScale(0.0f);
    panel->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kOpenDuration, fittingScale(panel))));
}

engine::Widget::TouchHandler BaseView::itemHandler() {
    return [this](engine::Widget* sender, engine::TouchEventType type) { onItemAction(sender, type); };
}

bool BaseView::setUpPanel(const char* file, const char* titleKey) {
    const engine::Widget* root = addScreenLayout(file);
    // panel_ is set even if the close button turns out to be missing, so a non-null panel does not
    // prove that the setup succeeded.
    panel_ = root ? root->childByName("bg") : nullptr;
    engine::Widget* close = panel_ ? dynamic_cast<engine::Widget*>(panel_->childByName("closeBtn")) : nullptr;
    if (!close)
        return false;
    popIn(panel_);
    screens::setTextOf(panel_->childByName("topbg"), "Text_1", screens::localised(titleKey));
    close->setTouchHandler(itemHandler());
    return true;
}

engine::ListView* BaseView::setUpPanelList() {
    // Depends on panel_, so setUpPanel has to run first; before that the result is null.
    engine::ListView* list = panel_ ? dynamic_cast<engine::ListView*>(panel_->childByName("listview")) : nullptr;
    if (list)
        list->setScrollBarEnabled(false);
    return list;
}
