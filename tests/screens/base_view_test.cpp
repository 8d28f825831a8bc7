/*
 * Checks that a pop-up view covers the screen, keeps touches from what lies below it, and can be
 * found as the topmost view. buildTable puts two touch counters under the view to come, a layer
 * and a button; a test then presses points and expects the counters to stay at zero. EmptyView has
 * no content of its own, so what these tests see comes from BaseView.
 */
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "screens/BaseView.h"
#include "screens_fixture.h"

#include <string>
#include <vector>

using engine::Button;
using engine::TouchEventType;
using engine::Vec2;
using engine::Widget;
using screenstest::ScreensTest;

namespace {

// A pop-up view with nothing in it that counts its initUI calls.
class EmptyView : public BaseView {
public:
    static EmptyView* create() { return engine::createInitialised<EmptyView>(); }
    bool initUI() override {
        ++builds;
        // Returns false on purpose: the first test expects create to deliver the view all the
        // same.
        return false;
    }
    int builds = 0;
};

// A layer that claims every touch, standing in for the table under a pop-up.
class TableLayer : public engine::Layer {
public:
    static TableLayer* create() { return engine::createInitialised<TableLayer>(); }
    bool onTouchBegan(engine::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

class BaseViewTest : public ScreensTest {
protected:
    // A touch-enabled button in the middle of the screen and a table layer, both under the
    // view to come; every touch they hear is logged.
    void buildTable() {
        table_ = TableLayer::create();
        table_->setTouchEnabled(true);
        scene_->addChild(table_);
        card_ = Button::create();
        card_->setContentSize(engine::Size(200, 200));
        card_->setPosition(360, 640);
        card_->setTouchEnabled(true);
        // Counts handler calls, not taps: a press followed by a release on the card adds 2.
        card_->setTouchHandler([this](Widget*, TouchEventType) { ++cardTouches_; });
        scene_->addChild(card_, 5);
    }

    TableLayer* table_ = nullptr;
    Button* card_ = nullptr;
    int cardTouches_ = 0;
};

} // namespace

TEST_F(BaseViewTest, IsADimBackdropOverTheWholeScreenAboveEverythingElse) {
    EmptyView* view = EmptyView::create();
    ASSERT_NE(view, nullptr) << "the initUI result does not decide the creation";
    EXPECT_EQ(view->builds, 1);
    EXPECT_EQ(view->fillColor(), engine::Rgba8(0, 0, 0, 120));
    EXPECT_EQ(view->contentSize(), director()->visibleSize());
    EXPECT_EQ(view->localZOrder(), 1000);
    EXPECT_TRUE(view->isTouchEnabled());
    EXPECT_TRUE(view->swallowsTouches());
}

TEST_F(BaseViewTest, SwallowsEveryTouchSoNothingUnderneathGetsIt) {
    buildTable();
    EXPECT_TRUE(press(Vec2(360, 640)));
    release(Vec2(360, 640));
    // Proves that the card does hear touches when uncovered. Without this the zeros expected later
    // could come from a badly set up table.
    ASSERT_EQ(cardTouches_, 2) << "without a view the card hears began and ended";
    cardTouches_ = 0;
    table_->touches = 0;

    EmptyView* view = EmptyView::create();
    scene_->addChild(view);
    // The first point is over the card, the other two near opposite corners, so the backdrop is
    // tested beyond the middle too.
    for (const Vec2& p : {Vec2(360, 640), Vec2(5, 5), Vec2(715, 1275)}) {
        EXPECT_TRUE(press(p));
        release(p);
    }
    EXPECT_EQ(cardTouches_, 0);
    EXPECT_EQ(table_->touches, 0);

    view->dismiss();
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_TRUE(press(Vec2(360, 640)));
    release(Vec2(360, 640));
    // The counter was still zero before dismiss, so anything above zero comes from this last tap.
    EXPECT_GT(cardTouches_, 0) << "after dismiss the table takes touches again";
}

TEST_F(BaseViewTest, AnAlertKeepsTheTableFromItsTouchesToo) {
    buildTable();
    AlertView* alert = AlertView::create();
    alert->setPositiveButton("OK", nullptr);
    alert->show("Over the table", "", false, scene_);
    settle();
    for (const Vec2& p : {Vec2(360, 640), Vec2(30, 30), Vec2(700, 1200)}) {
        press(p);
        release(p);
    }
    EXPECT_EQ(cardTouches_, 0);
    EXPECT_EQ(table_->touches, 0);
    // Also shows that none of the three points hit the OK button, which would have closed the
    // alert.
    EXPECT_EQ(alertsOn(scene_).size(), 1u);
}

TEST_F(BaseViewTest, TheTopmostViewIsTheOneDrawnLast) {
    EXPECT_EQ(BaseView::topmostOn(scene_), nullptr);
    buildTable();
    EXPECT_EQ(BaseView::topmostOn(scene_), nullptr);
    EmptyView* first = EmptyView::create();
    EmptyView* second = EmptyView::create();
    EmptyView* nested = EmptyView::create();
    EmptyView* below = EmptyView::create();
    scene_->addChild(first);
    scene_->addChild(second);
    EXPECT_EQ(BaseView::topmostOn(scene_), second) << "same z-order: the later one";
    // A view opened inside another is drawn over it; a view with a lower z-order is under.
    first->addChild(nested);
    // Nested is drawn with first, and second is drawn after the whole of first, so second stays on
    // top.
    EXPECT_EQ(BaseView::topmostOn(scene_), second);
    second->setVisible(false);
    EXPECT_EQ(BaseView::topmostOn(scene_), nested) << "a hidden view is not on top";
    table_->addChild(below);
    EXPECT_EQ(BaseView::topmostOn(scene_), nested);
    first->removeFromParent();
    // Removing first takes nested with it, and second is still hidden, so the view inside the
    // table layer is what remains.
    EXPECT_EQ(BaseView::topmostOn(scene_), below);
    EXPECT_EQ(BaseView::topmostOn(nullptr), nullptr);
}
