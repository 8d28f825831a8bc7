/*
 * Tests BottomMenu and ScoreBar on a small scene tree built by hand instead of a layout file.
 * SetUp creates the nodes under the names the two classes look up, starts the scene and attaches
 * the menu; a test then calls the menu and lets time pass with advance, which steps the Director
 * in small frames. The Director and the language are shared by the whole program, so the Director
 * is reset before and after each test.
 */
#include "control/BottomMenu.h"

#include "control/ScoreBar.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextWidget.h"
#include "screens/VisibleRect.h"
#include "services/i18n/I18nManager.h"

#include <gtest/gtest.h>

#include <string>

using engine::Director;

namespace {

// A hand-built scene tree with the nodes the bottom menu and the score bar look up, in a
// running 720 x 1280 scene with English texts.
class BottomMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance()->reset();
        Director::instance()->setDesignResolution(engine::Size(720, 1280), engine::ResolutionPolicy::FixedHeight);
        VisibleRect::reset();
        i18n::I18nManager::getInstance()->setLanguage("en");
        scene = engine::Scene::create();
        root = engine::Widget::create();
        scene->addChild(root);
        bottom = engine::Node::create();
        bottom->setName("bottom");
        bottom->setContentSize(engine::Size(720, 140));
        root->addChild(bottom);
        // The names come from the menu's own tables, so the tree follows when an entry is added.
        // Each entry holds its button, and the button holds the label under the name "txt".
        for (int e = 0; e < BottomMenu::EntryCount; ++e) {
            engine::Widget* entry = engine::Widget::create();
            entry->setName(BottomMenu::kEntryNames[e]);
            engine::Button* button = engine::Button::create();
            button->setName(BottomMenu::kButtonNames[e]);
            engine::TextWidget* label = engine::TextWidget::create();
            label->setName("txt");
            button->addChild(label);
            entry->addChild(button);
            bottom->addChild(entry);
        }
        top = engine::Node::create();
        top->setName("top");
        for (const char* name : {"score_moves", "score_points", "score_time", "score_moves_title",
                                 "score_points_title", "score_time_title"}) {
            engine::TextWidget* text = engine::TextWidget::create();
            text->setName(name);
            top->addChild(text);
        }
        root->addChild(top);
        Director::instance()->runFirstScene(scene);
        // One frame without elapsed time lets the scene start before the menu is attached to it.
        Director::instance()->step(0);
        // When a fatal check fails in SetUp, GoogleTest skips the test body, so the tests can use
        // the menu without checking it again.
        ASSERT_TRUE(menu.attach(root, [this](engine::Widget* sender, engine::TouchEventType) { touched = sender->name(); }));
    }
    void TearDown() override { Director::instance()->reset(); }

    void advance(double seconds) {
        // The small margin keeps rounding errors in the sum from adding a frame. For 0.1 seconds
        // the loop steps at t = 0 and t = 0.05 and stops at 0.1, which makes two frames.
        for (double t = 0; t < seconds - 1e-9; t += 0.05)
            Director::instance()->step(0.05);
    }

    engine::TextWidget* undoLabel() const {
        // Gives null when the button has no child "txt" or when that child is not a TextWidget.
        return dynamic_cast<engine::TextWidget*>(menu.button(BottomMenu::Undo)->childByName("txt"));
    }

    engine::Scene* scene = nullptr;
    engine::Widget* root = nullptr;
    engine::Node* bottom = nullptr;
    engine::Node* top = nullptr;
    BottomMenu menu;
    std::string touched;
};

} // namespace

TEST_F(BottomMenuTest, AttachLabelsTheEntriesAndPlacesTheTopBar) {
    EXPECT_EQ(top->positionY(), VisibleRect::getMaxY());
    const auto label = [&](BottomMenu::Entry e) {
        return dynamic_cast<engine::TextWidget*>(menu.button(e)->childByName("txt"))->text();
    };
    // Label and expected text are both looked up under the same key, so the loop alone would pass
    // with empty texts; the check after it rules that out for the undo entry.
    for (int e = 0; e < BottomMenu::EntryCount; ++e)
        EXPECT_EQ(label(BottomMenu::Entry(e)), i18n::I18nManager::getInstance()->getString(BottomMenu::kLabelKeys[e]));
    EXPECT_FALSE(label(BottomMenu::Undo).empty());
    EXPECT_FALSE(menu.attach(engine::Node::create(), {})) << "a layout without the menu";
}

TEST_F(BottomMenuTest, ShowSlidesUpToTheEdgeAndHideBelowItWithRoomToSpare) {
    int done = 0;
    menu.show([&] { ++done; });
    EXPECT_TRUE(menu.isShown());
    // After 0.1 seconds the slide must still be under way; the 0.15 seconds that follow bring the
    // total to 0.25, by which time it must have ended and called back exactly once.
    advance(0.1);
    EXPECT_EQ(done, 0);
    EXPECT_LT(bottom->opacity(), 255);
    advance(0.15);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(bottom->opacity(), 255);
    // Half the design width of 720, so the bar is centred.
    EXPECT_FLOAT_EQ(bottom->positionX(), 360.0f);
    EXPECT_FLOAT_EQ(bottom->positionY(), VisibleRect::getMinY());

    // Hidden by hand, so that only the end of hide can make it visible again.
    top->setVisible(false);
    menu.hide(false, [&] { ++done; });
    EXPECT_FALSE(menu.isShown());
    advance(0.25);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(bottom->opacity(), 0);
    // 140 is the height given to the bar in SetUp and 10 is the spare room. With a lower edge of 0
    // the bar ends at -150.
    EXPECT_FLOAT_EQ(bottom->positionY(), -10.0f - 140.0f - VisibleRect::getMinY());
    EXPECT_TRUE(top->isVisible()) << "the top bar comes back with the hidden menu";

    // The same starting point as before, but with the win flag set; now the top bar must still be
    // hidden when the slide is over.
    top->setVisible(false);
    menu.hide(true, {});
    advance(0.25);
    EXPECT_FALSE(top->isVisible()) << "after a win the top bar stays away";
}

TEST_F(BottomMenuTest, TheUndoEntryIsGreyAndDeadWithNothingToUndo) {
    // The entry and its button are checked separately, because each has its own enabled state, and
    // the label shows the state by its colour.
    menu.refreshEntries(false);
    EXPECT_FALSE(menu.entry(BottomMenu::Undo)->isEnabled());
    EXPECT_FALSE(menu.button(BottomMenu::Undo)->isEnabled());
    EXPECT_EQ(undoLabel()->textColor(), (engine::Rgba8{191, 191, 191, 255}));
    menu.refreshEntries(true);
    EXPECT_TRUE(menu.entry(BottomMenu::Undo)->isEnabled());
    EXPECT_TRUE(menu.button(BottomMenu::Undo)->isEnabled());
    EXPECT_EQ(undoLabel()->textColor(), (engine::Rgba8{255, 255, 255, 255}));
    // Graying out must not hide anything: all entries stay visible.
    for (int e = 0; e < BottomMenu::EntryCount; ++e)
        EXPECT_TRUE(menu.entry(BottomMenu::Entry(e))->isVisible());
}

TEST_F(BottomMenuTest, TheGameEntryShowsTheDrawMode) {
    menu.showDrawMode(false);
    EXPECT_EQ(menu.button(BottomMenu::Game)->normalPicture(), "gameRes/draw1.png");
    menu.showDrawMode(true);
    EXPECT_EQ(menu.button(BottomMenu::Game)->normalPicture(), "gameRes/draw3.png");
}

TEST_F(BottomMenuTest, TheScoreBarShowsMovesPointsAndTime) {
    ScoreBar bar;
    ASSERT_TRUE(bar.attach(top));
    // The time is given in milliseconds: 83'000 is 83 seconds, shown as one minute and 23 seconds.
    bar.show(17, 245, 83'000);
    EXPECT_EQ(bar.movesText()->text(), "17");
    EXPECT_EQ(bar.pointsText()->text(), "245");
    EXPECT_EQ(bar.timeText()->text(), "1:23");
    const auto caption = dynamic_cast<engine::TextWidget*>(top->childByName("score_time_title"));
    EXPECT_EQ(caption->text(), i18n::I18nManager::getInstance()->getString("score_time"));
}
