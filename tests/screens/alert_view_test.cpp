/*
 * Drives alerts through the life a player sees: created, given buttons, shown on a parent, tapped
 * and closed. The fixture's recordingAlert wires call-backs that append to calls_ and senders_, so
 * a test can compare what ran, in order, with what it expects. Tests that tap call settle after
 * show, because the panel opens from scale 0 and its buttons have to reach their place first. The
 * remaining tests cover the parent an alert lands on, the replacing done by showOne, and the
 * opening animation.
 */
#include "engine/ui/Button.h"
#include "engine/ui/TextWidget.h"
#include "screens/AlertView.h"
#include "screens_fixture.h"

#include <string>
#include <vector>

using engine::Button;
using engine::Node;
using engine::Object;
using screenstest::ScreensTest;

namespace {

class AlertViewTest : public ScreensTest {
protected:
    // An alert whose buttons record which call-back ran and with what.
    AlertView* recordingAlert(bool positive, bool negative) {
        AlertView* alert = AlertView::create();
        // ASSERT_NE returns without a value and so cannot be used in a function that returns a
        // pointer. The failure is recorded with EXPECT_NE and the null is handed to the caller.
        EXPECT_NE(alert, nullptr);
        if (!alert)
            return nullptr;
        // The call-backs capture the fixture, so the alert must not be tapped after the test
        // object has gone.
        if (positive)
            alert->setPositiveButton("Yes", [this](Object* sender) {
                calls_.push_back("positive");
                senders_.push_back(sender);
            });
        if (negative)
            alert->setNegativeButton("No", [this](Object* sender) {
                calls_.push_back("negative");
                senders_.push_back(sender);
            });
        return alert;
    }

    std::vector<std::string> calls_;
    std::vector<Object*> senders_;
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(AlertViewTest, LayoutHoldsEveryNamedNode) {
    AlertView* alert = AlertView::create();
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(alert->titleText(), nullptr);
    ASSERT_NE(alert->messageText(), nullptr);
    for (Button* button : {alert->singlePositiveButton(), alert->negativeButton(), alert->positiveButton()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->titleText(), nullptr) << button->name();
    }
    EXPECT_EQ(alert->localZOrder(), 1000);
    // Before show is called, the title already holds the default text that an empty title argument
    // later leaves in place.
    EXPECT_EQ(alert->titleText()->text(), i18n::I18nManager::getInstance()->getString("completeTitle"));
}

TEST_F(AlertViewTest, OnePositiveButtonShowsTheSingleButtonWithItsLabel) {
    AlertView* alert = recordingAlert(true, false);
    alert->show("The message", "", false, scene_);
    ASSERT_EQ(alert->parent(), scene_);
    EXPECT_TRUE(alert->singlePositiveButton()->isVisible());
    EXPECT_FALSE(alert->negativeButton()->isVisible());
    EXPECT_FALSE(alert->positiveButton()->isVisible());
    EXPECT_EQ(alert->singlePositiveButton()->titleText()->text(), "Yes");
    EXPECT_EQ(alert->messageText()->text(), "The message");
    EXPECT_EQ(alert->titleText()->text(), "Notice") << "an empty title keeps the default one";

    // The press has to hit the button at its final size and place, so the opening must be over
    // before tap looks up where the button is.
    settle();
    tap(alert->singlePositiveButton());
    EXPECT_EQ(calls_, (Calls{"positive"}));
    ASSERT_EQ(senders_.size(), 1u);
    EXPECT_EQ(senders_[0], alert) << "the call-back receives the alert";
    EXPECT_TRUE(alertsOn(scene_).empty());
}

TEST_F(AlertViewTest, BothButtonsShowThePairAndEachRunsItsOwnCallback) {
    struct Case {
        bool tapPositive;
        const char* expected;
    };
    // A tap closes the alert, so the second button needs a fresh one. Clearing calls_ keeps the
    // first round's entry out of the second comparison.
    for (const Case& c : {Case{true, "positive"}, Case{false, "negative"}}) {
        calls_.clear();
        AlertView* alert = recordingAlert(true, true);
        alert->show("Pick one", "A title", false, scene_);
        EXPECT_EQ(alert->titleText()->text(), "A title");
        EXPECT_FALSE(alert->singlePositiveButton()->isVisible());
        ASSERT_TRUE(alert->negativeButton()->isVisible());
        ASSERT_TRUE(alert->positiveButton()->isVisible());
        EXPECT_EQ(alert->positiveButton()->titleText()->text(), "Yes");
        EXPECT_EQ(alert->negativeButton()->titleText()->text(), "No");
        settle();
        // Compares the places on the screen, so a layout that swapped the pair would fail even
        // though both labels are right.
        EXPECT_LT(middleOf(alert->negativeButton()).x, middleOf(alert->positiveButton()).x);
        tap(c.tapPositive ? alert->positiveButton() : alert->negativeButton());
        EXPECT_EQ(calls_, (Calls{c.expected}));
        EXPECT_TRUE(alertsOn(scene_).empty()) << c.expected;
    }
}

// The single button belongs to the positive side. With just a negative call-back set, it appears
// with its layout label, and tapping it closes the alert without running the negative call-back.
TEST_F(AlertViewTest, ANegativeButtonAloneStillShowsTheSingleButton) {
    AlertView* alert = recordingAlert(false, true);
    alert->show("Only no", "", false, scene_);
    EXPECT_TRUE(alert->singlePositiveButton()->isVisible());
    EXPECT_FALSE(alert->negativeButton()->isVisible());
    EXPECT_EQ(alert->singlePositiveButton()->titleText()->text(), "OK") << "the layout's own label";
    settle();
    tap(alert->singlePositiveButton());
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(alertsOn(scene_).empty());
}

TEST_F(AlertViewTest, AnEmptyCallbackJustCloses) {
    AlertView* alert = AlertView::create();
    // Passes the empty call-back in both spellings, nullptr and a default-made Callback. The
    // setters can be chained, and setting both is what makes the negative button available to tap.
    alert->setPositiveButton("OK", nullptr)->setNegativeButton("Cancel", AlertView::Callback());
    alert->show("Nothing happens", "", false, scene_);
    settle();
    tap(alert->negativeButton());
    EXPECT_TRUE(alertsOn(scene_).empty());
}

TEST_F(AlertViewTest, OnlyAReleaseOnTheButtonActs) {
    AlertView* alert = recordingAlert(true, false);
    alert->show("Hold on", "", false, scene_);
    settle();
    const engine::Vec2 onButton = middleOf(alert->singlePositiveButton());
    ASSERT_TRUE(press(onButton));
    // The finger goes down on the button and comes up 200 units above it, which must count as a
    // change of mind: no call-back, and the alert stays.
    release(engine::Vec2(onButton.x, onButton.y + 200));
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(alertsOn(scene_).size(), 1u);

    // A touch on the backdrop, away from the panel, does not close the alert either.
    press(engine::Vec2(20, 20));
    release(engine::Vec2(20, 20));
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(alertsOn(scene_).size(), 1u);

    // Handler stages other than the release are ignored.
    alert->onPositive(alert->singlePositiveButton(), engine::TouchEventType::Began);
    alert->onPositive(alert->singlePositiveButton(), engine::TouchEventType::Cancelled);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(AlertViewTest, CannotCancelRunsTheCallbackButStaysOnScreen) {
    AlertView* alert = recordingAlert(true, false);
    alert->setCanCancel(false);
    alert->show("Stuck", "", false, scene_);
    settle();
    tap(alert->singlePositiveButton());
    // The second tap shows that the alert left on the screen still works, not merely that it is
    // still drawn: two taps give two entries.
    tap(alert->singlePositiveButton());
    EXPECT_EQ(calls_, (Calls{"positive", "positive"}));
    EXPECT_EQ(alertsOn(scene_).size(), 1u);
}

TEST_F(AlertViewTest, WithoutAParentTheAlertGoesOntoTheRunningScene) {
    AlertView* alert = recordingAlert(true, false);
    alert->show("On the scene", "", false, nullptr);
    EXPECT_EQ(alert->parent(), director()->runningScene());
}

TEST_F(AlertViewTest, ShowOneReplacesTheAlertShownBefore) {
    Node* parent = Node::create();
    scene_->addChild(parent);
    // Runs once with an explicit parent and once with null, where the running scene is the holder.
    // In both rounds the second alert must have taken the first one's place.
    for (Node* target : {parent, static_cast<Node*>(nullptr)}) {
        Node* holder = target ? target : scene_;
        AlertView* first = recordingAlert(true, false);
        first->showOne("first", "", false, target);
        AlertView* second = recordingAlert(true, false);
        second->showOne("second", "", false, target);
        const std::vector<AlertView*> shown = alertsOn(holder);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], second);
        EXPECT_EQ(shown[0]->tag(), AlertView::kSingleAlertTag);
        EXPECT_EQ(shown[0]->messageText()->text(), "second");
    }

    // A plain show stacks; showOne leaves such alerts alone.
    AlertView* plain = recordingAlert(true, false);
    plain->show("plain", "", false, parent);
    AlertView* single = recordingAlert(true, false);
    single->showOne("single", "", false, parent);
    // Plain and single make two. One would mean that showOne had removed the plain alert, three
    // that a single alert left by the loop was still there.
    EXPECT_EQ(alertsOn(parent).size(), 2u);
}

TEST_F(AlertViewTest, ACallbackMayReplaceItsOwnAlert) {
    AlertView* alert = AlertView::create();
    AlertView* next = nullptr;
    // Runs inside tap, while the locals it captures by reference are still alive. The new alert
    // goes up during the closing of the old one, so closing must take away the old alert itself
    // and not whichever one is in the single place by then.
    alert->setPositiveButton("Again", [&](Object*) {
        next = AlertView::create();
        next->setPositiveButton("OK", nullptr);
        next->showOne("the next one", "", false, scene_);
    });
    alert->showOne("the first one", "", false, scene_);
    settle();
    tap(alert->singlePositiveButton());
    const std::vector<AlertView*> shown = alertsOn(scene_);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], next);
}

TEST_F(AlertViewTest, ThePanelPopsOpenFromNothingWithAnOvershoot) {
    AlertView* alert = AlertView::create();
    alert->show("Pop", "", false, scene_);
    Node* panel = alert->titleText()->parent()->parent();
    ASSERT_EQ(panel->name(), "bg");
    EXPECT_FLOAT_EQ(panel->scale(), 0.0f);
    float largest = 0.0f;
    // Nine steps of 0.3 / 9 seconds cover 0.3 seconds. The peak is sampled after each step, since
    // the last value alone would not show that the scale had gone past 1.
    for (int i = 0; i < 9; ++i) {
        director()->step(0.3 / 9);
        largest = std::max(largest, panel->scale());
    }
    EXPECT_GT(largest, 1.02f) << "the back-out easing overshoots";
    EXPECT_FLOAT_EQ(panel->scale(), 1.0f);
}

TEST_F(AlertViewTest, APanelWiderThanTheScreenOpensToTheScreensWidth) {
    // 1000 x 2340 pixels with a fixed height of 1280 leaves a visible width of 548.
    director()->setFrameSize(engine::Size(1000, 2340));
    VisibleRect::reset();
    const float visibleWidth = director()->visibleSize().width;
    AlertView* alert = AlertView::create();
    alert->show("Narrow", "", false, scene_);
    Node* panel = alert->titleText()->parent()->parent();
    ASSERT_LT(visibleWidth, panel->contentSize().width);
    settle();
    // The final scale is the visible width divided by the panel width: at 548, a panel of 685
    // would stop at 0.8.
    EXPECT_NEAR(panel->scale() * panel->contentSize().width, visibleWidth, 0.01f);
    EXPECT_NEAR(middleOf(panel).x, visibleWidth / 2, 0.01f);
}
