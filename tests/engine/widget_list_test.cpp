#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutWidget.h"
#include "engine/ui/ListView.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A running scene with a 200 x 250 list at the origin holding five 180 x 100 rows, 10 apart:
// 540 units of rows, so the list scrolls by at most 290.
class ListScroll : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = Scene::create();
        Director::instance()->runFirstScene(scene_);
        list_ = ListView::create();
        list_->setAnchorPoint(Vec2(0, 0));
        list_->setContentSize(Size(200, 250));
        list_->setItemMargin(10);
        for (int i = 0; i < 5; ++i) {
            Button* row = Button::create();
            row->setContentSize(Size(180, 100));
            row->setName("row" + std::to_string(i));
            row->setTag(i);
            row->setTouchHandler([this](Widget* w, TouchEventType t) {
                if (t == TouchEventType::Ended)
                    ended_.push_back(w->tag());
                if (t == TouchEventType::Cancelled)
                    cancelled_.push_back(w->tag());
            });
            list_->pushBackItem(row);
        }
        scene_->addChild(list_);
        Director::instance()->step(0);
    }
    void TearDown() override { Director::instance()->reset(); }

    void drag(float x, float fromY, float toY) {
        InputDispatcher& in = Director::instance()->input();
        in.touchBegan(0, Vec2(x, fromY));
        in.touchMoved(0, Vec2(x, (fromY + toY) / 2));
        in.touchMoved(0, Vec2(x, toY));
        in.touchEnded(0, Vec2(x, toY));
    }

    Scene* scene_ = nullptr;
    ListView* list_ = nullptr;
    std::vector<int> ended_, cancelled_;
};

} // namespace

TEST_F(ListScroll, ItemsStackFromTheTopWithTheMargin) {
    EXPECT_FLOAT_EQ(list_->itemsHeight(), 540.0f);
    EXPECT_FLOAT_EQ(list_->maxScrollOffset(), 290.0f);
    // Row 0's top edge is the list's top edge; row 1 starts 110 lower. Rows are centred.
    EXPECT_FLOAT_EQ(list_->itemAt(0)->boundingBox().maxY(), 250.0f);
    EXPECT_FLOAT_EQ(list_->itemAt(1)->boundingBox().maxY(), 140.0f);
    EXPECT_FLOAT_EQ(list_->itemAt(0)->boundingBox().minX(), 10.0f);
}

TEST_F(ListScroll, ItemsAreFoundByIndexAndByName) {
    EXPECT_EQ(list_->items().size(), 5u);
    EXPECT_EQ(list_->itemAt(3)->name(), "row3");
    EXPECT_EQ(list_->itemAt(5), nullptr);
    EXPECT_EQ(list_->itemAt(-1), nullptr);
    EXPECT_EQ(list_->itemByName("row2"), list_->itemAt(2));
    EXPECT_EQ(list_->childByName("row4"), list_->itemAt(4));
    EXPECT_EQ(list_->indexOf(list_->itemAt(4)), 4);
    EXPECT_EQ(list_->itemByName("nothing"), nullptr);
}

TEST_F(ListScroll, DraggingStaysWithinBounds) {
    struct Step {
        float from, to, offset;
    };
    // Drags on the margin strip at x = 5, outside the rows, so the list takes them itself.
    const Step steps[] = {{50, 150, 100}, {50, 1050, 290}, {200, 100, 190}, {100, -900, 0}, {100, 100, 0}};
    for (const Step& s : steps) {
        drag(5, s.from, s.to);
        EXPECT_FLOAT_EQ(list_->scrollOffset(), s.offset) << "drag " << s.from << " -> " << s.to;
    }
    list_->setScrollOffset(1e6f);
    EXPECT_FLOAT_EQ(list_->scrollOffset(), 290.0f);
    list_->setScrollOffset(-5);
    EXPECT_FLOAT_EQ(list_->scrollOffset(), 0.0f);
}

TEST_F(ListScroll, DraggingOnAnItemScrollsAndCancelsTheItem) {
    drag(100, 200, 260);
    EXPECT_FLOAT_EQ(list_->scrollOffset(), 60.0f);
    EXPECT_TRUE(ended_.empty());
    EXPECT_EQ(cancelled_, std::vector<int>{0});
    // A tap that does not travel is the item's (row 0 now spans 210 to 310, clipped at 250).
    Director::instance()->input().touchBegan(0, Vec2(100, 240));
    Director::instance()->input().touchEnded(0, Vec2(102, 243));
    EXPECT_EQ(ended_, std::vector<int>{0});
}

TEST_F(ListScroll, RowsScrolledOutOfViewTakeNoTouches) {
    // Row 3 lies below the list's bottom edge until the list scrolls.
    Widget* row3 = list_->itemAt(3);
    const Vec2 centre = row3->convertToWorldSpace(Vec2(90, 50));
    EXPECT_LT(centre.y, 0.0f);
    EXPECT_FALSE(row3->acceptsTouchAt(centre));
    list_->setScrollOffset(290);
    const Vec2 shown = row3->convertToWorldSpace(Vec2(90, 50));
    EXPECT_TRUE(row3->acceptsTouchAt(shown));
}

TEST_F(ListScroll, ShortListsDoNotScroll) {
    list_->removeAllItems();
    LayoutWidget* only = LayoutWidget::create();
    only->setContentSize(Size(100, 50));
    list_->pushBackItem(only);
    EXPECT_FALSE(list_->canScroll());
    drag(5, 50, 200);
    EXPECT_FLOAT_EQ(list_->scrollOffset(), 0.0f);
}

TEST_F(ListScroll, ResizingTheListKeepsTheOffsetInBounds) {
    list_->setScrollOffset(290);
    list_->setContentSize(Size(200, 500));
    EXPECT_FLOAT_EQ(list_->scrollOffset(), 40.0f);
    EXPECT_FLOAT_EQ(list_->itemAt(0)->boundingBox().maxY(), 540.0f);
}

// The mouse wheel scrolls the list under the pointer, over its rows as over its gaps, and stops
// at both ends; elsewhere, or under a widget that covers the list, it scrolls nothing.
TEST_F(ListScroll, TheWheelScrollsTheListUnderThePointer) {
    InputDispatcher& in = Director::instance()->input();
    struct Case {
        const char* what;
        Vec2 at;
        float notches;
        float offset;
    };
    const Case cases[] = {
        {"down over a row", {100, 200}, -1, ListView::kWheelStep},
        {"down again, over the gap between rows", {5, 200}, -1, 2 * ListView::kWheelStep},
        {"down past the end", {100, 100}, -5, 290},
        {"outside the list", {300, 100}, 3, 290},
        {"up, back to the start", {100, 100}, 10, 0},
    };
    for (const Case& c : cases) {
        const bool taken = in.scrolled(c.at, c.notches);
        EXPECT_EQ(taken, c.at.x < 200) << c.what;
        EXPECT_FLOAT_EQ(list_->scrollOffset(), c.offset) << c.what;
    }
    // A pop-up's touch-taking cover over the list keeps the wheel for itself.
    LayoutWidget* cover = LayoutWidget::create();
    cover->setAnchorPoint(Vec2(0, 0));
    cover->setContentSize(Size(400, 400));
    cover->setTouchEnabled(true);
    scene_->addChild(cover);
    Director::instance()->step(0);
    EXPECT_TRUE(in.scrolled(Vec2(100, 100), -1));
    EXPECT_FLOAT_EQ(list_->scrollOffset(), 0);
}
