/*
 * Builds the alert from its layout, lets callers configure its buttons, and shows it on a parent
 * node. The setters only record call-backs and labels; show then decides which buttons are
 * visible, so configure the alert before showing it. A button release goes through onPositive or
 * onNegative to runCallback, which runs the call-back and then dismisses the alert.
 */
#include "screens/AlertView.h"

#include "services/i18n/I18nManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextWidget.h"
#include "screens/VisibleRect.h"
#include "screens/WidgetLookup.h"

#include <vector>

using engine::Button;
using engine::Director;
using engine::Node;
using engine::TextWidget;
using engine::TouchEventType;
using engine::Widget;

using screens::buttonNamed;
using screens::textNamed;

AlertView* AlertView::create() {
    return engine::createInitialised<AlertView>();
}

bool AlertView::initUI() {
    Widget* root = addScreenLayout(kLayoutFile);
    if (!root)
        return false;

    Node* panel = root->childByName("bg");
    if (panel)
        popIn(panel);

    titleText_ = textNamed(panel ? panel->childByName("topbg") : nullptr, "Text_1");
    if (titleText_)
        titleText_->setText(i18n::I18nManager::getInstance()->getString("completeTitle"));
    messageText_ = textNamed(panel, "Text_87");
    singlePositive_ = buttonNamed(panel, "positive_single");
    negative_ = buttonNamed(panel, "negative");
    positive_ = buttonNamed(panel, "positive");

    // The single button and the positive one of the pair share a handler, so the same call-back
    // runs whichever is visible.
    if (singlePositive_)
        singlePositive_->setTouchHandler([this](Widget* sender, TouchEventType type) { onPositive(sender, type); });
    if (negative_)
        negative_->setTouchHandler([this](Widget* sender, TouchEventType type) { onNegative(sender, type); });
    if (positive_)
        positive_->setTouchHandler([this](Widget* sender, TouchEventType type) { onPositive(sender, type); });
    return true;
}

void AlertView::setButtonLabel(Button* button, const std::string& label) {
    if (button && button->titleText())
        button->titleText()->setText(label);
}

AlertView* AlertView::setPositiveButton(std::string label, const Callback& callback) {
    positiveSet_ = true;
    positiveCallback_ = callback;
    // Both buttons get the label because the choice between them is made later, in show.
    setButtonLabel(singlePositive_, label);
    setButtonLabel(positive_, label);
    return this;
}

AlertView* AlertView::setNegativeButton(std::string label, const Callback& callback) {
    negativeSet_ = true;
    negativeCallback_ = callback;
    setButtonLabel(negative_, label);
    return this;
}

void AlertView::show(const std::string& message, const std::string& title, bool /*flag*/, Node* parent) {
    // Without its buttons nothing could ever close the alert, and its backdrop would block
    // the game for good.
    if (!singlePositive_ || !negative_ || !positive_)
        return;
    // An empty title leaves the current text in place: the default from initUI, or one set by an
    // earlier show.
    if (titleText_ && !title.empty())
        titleText_->setText(title);
    if (messageText_)
        messageText_->setText(message);
    // With just a negative button configured, the single positive button still appears; it has no
    // call-back, so releasing it only dismisses the alert.
    const bool pair = positiveSet_ && negativeSet_;
    negative_->setVisible(pair);
    positive_->setVisible(pair);
    singlePositive_->setVisible(!pair);
    Node* target = parent ? parent : Director::instance()->runningScene();
    // An alert that already has a parent stays there, even if another parent was passed; its texts
    // and buttons are still updated.
    if (target && !this->parent())
        target->addChild(this);
}

void AlertView::showOne(const std::string& message, const std::string& title, bool flag, Node* parent) {
    Node* target = parent ? parent : Director::instance()->runningScene();
    if (target) {
        // Matches are gathered first because removing a child while looping over the children
        // would disturb the loop. This alert is left out so that showing it again does not remove
        // it.
        std::vector<Node*> shown;
        for (Node* child : target->children())
            if (child->tag() == kSingleAlertTag && child != this)
                shown.push_back(child);
        for (Node* child : shown)
            target->removeChild(child, true);
    }
    setTag(kSingleAlertTag);
    show(message, title, flag, parent);
}

void AlertView::dismiss() {
    if (canCancel_)
        removeFromParent();
}

void AlertView::onPositive(engine::Object* /*sender*/, TouchEventType type) {
    runCallback(positiveCallback_, type);
}

void AlertView::onNegative(engine::Object* /*sender*/, TouchEventType type) {
    runCallback(negativeCallback_, type);
}

void AlertView::runCallback(const Callback& callback, TouchEventType type) {
    if (type != TouchEventType::Ended)
        return;
    // The call-back may take the alert off the screen itself (a new alert shown with showOne);
    // keep it alive until dismiss is done with it.
    retain();
    if (callback) {
        // Runs a copy, since callback refers to a member that the call-back may replace through
        // setPositiveButton or setNegativeButton while it is still running.
        const Callback run = callback;
        run(this);
    }
    // Comes after the call-back, which can therefore keep the alert open by calling
    // setCanCancel(false).
    dismiss();
    // Must stay last: this may drop the final reference and destroy the alert.
    release();
}
