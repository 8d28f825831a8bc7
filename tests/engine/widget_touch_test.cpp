/*
 * Sends touches to the input dispatcher in world coordinates and checks which widget's handler
 * runs and with which stages. The fixture starts a scene for each test, and logged() prepares a
 * widget that appends its calls to log_, so a test can compare a whole sequence at once. Some
 * tests ask acceptsTouchAt() directly, to separate hit testing from dispatch. The last one sends
 * no touch and checks how a button keeps its label.
 */
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutWidget.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A running scene with touch injection and a log of the handler calls of widgets.
class WidgetTouch : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = Scene::create();
        Director::instance()->runFirstScene(scene_);
        Director::instance()->step(0);
    }
    // The Director is shared by the whole program. Resetting it here also comes before log_ is
    // destroyed, which matters because the handlers write to it.
    void TearDown() override { Director::instance()->reset(); }

    // A touch-enabled widget of a size at a centre, logging "name:stage" on every call.
    Widget* logged(Widget* w, const std::string& name, float x, float y, float width, float height) {
        w->setName(name);
        w->setContentSize(Size(width, height));
        w->setPosition(x, y);
        w->setTouchEnabled(true);
        w->setTouchHandler([this](Widget* sender, TouchEventType type) {
            // Indexed by the numeric value of TouchEventType, so the strings must stay in the
            // order of that enum's values.
            static const char* names[] = {"began", "moved", "ended", "cancelled"};
            log_.push_back(sender->name() + ":" + names[static_cast<int>(type)]);
        });
        return w;
    }

    // All three helpers use touch id 0, so a test follows one finger at a time and should end a
    // touch before it begins the next. The result tells whether a widget took the touch.
    bool began(float x, float y) { return Director::instance()->input().touchBegan(0, Vec2(x, y)); }
    void moved(float x, float y) { Director::instance()->input().touchMoved(0, Vec2(x, y)); }
    void ended(float x, float y) { Director::instance()->input().touchEnded(0, Vec2(x, y)); }

    Scene* scene_ = nullptr;
    std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(WidgetTouch, ReleaseOnTheWidgetEndsAndReleaseElsewhereCancels) {
    // The button covers x 60 to 140 and y 80 to 120, so (110, 105) is a release on it and (300,
    // 300) a release elsewhere.
    scene_->addChild(logged(Button::create(), "ok", 100, 100, 80, 40));
    EXPECT_TRUE(began(100, 100));
    moved(110, 105);
    ended(110, 105);
    EXPECT_EQ(log_, (Log{"ok:began", "ok:moved", "ok:ended"}));

    log_.clear();
    EXPECT_TRUE(began(100, 100));
    // No move comes first, so the release position alone has to turn the touch into a cancel.
    ended(300, 300);
    EXPECT_EQ(log_, (Log{"ok:began", "ok:cancelled"}));
}

TEST_F(WidgetTouch, TopmostWidgetTakesTheTouchAndSwallowsIt) {
    scene_->addChild(logged(Widget::create(), "under", 100, 100, 100, 100), 1);
    scene_->addChild(logged(Widget::create(), "over", 120, 120, 100, 100), 2);
    // "under" covers 50 to 150 on both axes and "over" 70 to 170. Both contain (130, 130), where
    // order 2 beats order 1; only "under" contains (60, 60).
    began(130, 130);
    ended(130, 130);
    EXPECT_EQ(log_, (Log{"over:began", "over:ended"}));
    log_.clear();
    began(60, 60);
    ended(60, 60);
    EXPECT_EQ(log_, (Log{"under:began", "under:ended"}));
}

TEST_F(WidgetTouch, RefusedWhenHiddenDisabledOrNotTouchEnabled) {
    LayoutWidget* panel = LayoutWidget::create();
    // With its corner at the scene's origin, the panel's coordinates equal world coordinates, so
    // the button is touched at (100, 100).
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setContentSize(Size(400, 400));
    scene_->addChild(panel);
    Widget* button = logged(Button::create(), "b", 100, 100, 50, 50);
    panel->addChild(button);

    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
    };
    const std::vector<Case> cases = {
        {"hidden parent", [&] { panel->setVisible(false); }, [&] { panel->setVisible(true); }},
        {"disabled parent", [&] { panel->setEnabled(false); }, [&] { panel->setEnabled(true); }},
        {"disabled widget", [&] { button->setEnabled(false); }, [&] { button->setEnabled(true); }},
        {"touch off", [&] { button->setTouchEnabled(false); }, [&] { button->setTouchEnabled(true); }},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_FALSE(began(100, 100)) << c.what;
        ended(100, 100);
        // The same touch must succeed once the change is undone, which proves that this change
        // alone caused the refusal and leaves a clean start for the next case.
        c.undo();
        EXPECT_TRUE(began(100, 100)) << c.what;
        ended(100, 100);
    }
}

TEST_F(WidgetTouch, HitTestingRespectsClippingParents) {
    // A clipping panel from (0, 0) to (100, 100) holding a button that sticks out to the right.
    LayoutWidget* clip = LayoutWidget::create();
    clip->setAnchorPoint(Vec2(0, 0));
    clip->setContentSize(Size(100, 100));
    clip->setClippingEnabled(true);
    scene_->addChild(clip);
    // The button covers x 40 to 160, but the panel ends at 100: x = 60 is on the visible part, x =
    // 140 on the part cut off.
    Widget* wide = logged(Button::create(), "wide", 100, 50, 120, 40);
    clip->addChild(wide);

    EXPECT_TRUE(wide->acceptsTouchAt(Vec2(60, 50)));
    EXPECT_FALSE(wide->acceptsTouchAt(Vec2(140, 50))) << "inside the button but outside the clip";
    EXPECT_FALSE(began(140, 50));
    EXPECT_TRUE(began(60, 50));
    // Releasing over the clipped-away part is a release outside the widget.
    ended(140, 50);
    EXPECT_EQ(log_, (Log{"wide:began", "wide:cancelled"}));

    // Clipping by a grandparent counts as well.
    LayoutWidget* inner = LayoutWidget::create();
    inner->setAnchorPoint(Vec2(0, 0));
    inner->setContentSize(Size(300, 300));
    clip->addChild(inner);
    // The point (150, 150) lies well inside inner, which is 300 x 300, so only the outer panel's
    // 100 x 100 clip can refuse it.
    Widget* deep = logged(Button::create(), "deep", 150, 150, 40, 40);
    inner->addChild(deep);
    EXPECT_FALSE(deep->acceptsTouchAt(Vec2(150, 150)));
}

TEST_F(WidgetTouch, HandlerMayRemoveItsOwnWidget) {
    Widget* w = logged(Button::create(), "closing", 50, 50, 40, 40);
    // Replaces the logging handler. The widget leaves the scene while the dispatcher is still
    // delivering its Ended call, so the dispatcher has to cope with losing it midway.
    w->setTouchHandler([](Widget* sender, TouchEventType type) {
        if (type == TouchEventType::Ended)
            sender->removeFromParent();
    });
    scene_->addChild(w);
    began(50, 50);
    ended(50, 50);
    EXPECT_TRUE(scene_->children().empty());
    Director::instance()->step(0);
}

TEST_F(WidgetTouch, ButtonLabelIsTheChildTxt) {
    Button* b = Button::create();
    b->setContentSize(Size(100, 40));
    EXPECT_EQ(b->titleText(), nullptr);
    b->setTitleText("Undo");
    ASSERT_NE(b->titleText(), nullptr);
    EXPECT_EQ(b->childByName("txt"), b->titleText());
    b->setTitleText("Redo");
    EXPECT_EQ(b->titleText()->text(), "Redo");
    // The label is made by the first setTitleText() and reused by the second; a new one each time
    // would leave two children.
    EXPECT_EQ(b->children().size(), 1u);
}
