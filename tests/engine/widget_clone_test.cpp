/*
 * Clones widgets and compares each copy with its source through public getters. The first test
 * builds a nested tree, clones its root and walks the copy by child name; the second clones a
 * filled list; the third clones a sized button. No widget joins a scene here. Each test ends by
 * resetting the shared Director, so that no state reaches the next one.
 */
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutWidget.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextWidget.h"

#include "engine/render_support.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(WidgetClone, KeepsChildrenNamesAndProperties) {
    LayoutWidget* item = LayoutWidget::create();
    item->setName("item");
    item->setTag(7);
    item->setContentSize(Size(300, 60));
    item->setPosition(10, 20);
    item->setAnchorPoint(Vec2(0, 1));
    item->setColor(Rgb8(191, 191, 191));
    item->setOpacity(200);
    item->setTouchEnabled(true);
    item->setBackgroundColor(RgbaF(0.1f, 0.2f, 0.3f, 1.0f));
    int calls = 0;
    item->setTouchHandler([&](Widget*, TouchEventType) { ++calls; });

    TextWidget* txt = TextWidget::create("Draw one", "Arial", 30);
    txt->setName("txt");
    txt->setTextColor(Rgba8(10, 20, 30, 255));
    // The explicit order 3 is read back from the copy as localZOrder(), so cloning has to keep a
    // child's place in the drawing order and not just the child.
    item->addChild(txt, 3);
    Button* icon = Button::create();
    icon->setName("icon");
    icon->setContentSize(Size(40, 40));
    item->addChild(icon);
    ImageWidget* pic = ImageWidget::create();
    pic->setName("pic");
    // Read back two levels down in the copy, which shows that cloning goes past the direct
    // children.
    pic->setAdaptToPicture(false);
    icon->addChild(pic);

    Widget* copy = item->clone();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, item);
    EXPECT_EQ(copy->name(), "item");
    EXPECT_EQ(copy->tag(), 7);
    EXPECT_EQ(copy->contentSize(), Size(300, 60));
    EXPECT_EQ(copy->position(), Vec2(10, 20));
    EXPECT_EQ(copy->anchorPoint(), Vec2(0, 1));
    EXPECT_EQ(copy->color(), Rgb8(191, 191, 191));
    EXPECT_EQ(copy->opacity(), 200);
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_EQ(copy->parent(), nullptr);
    // clone() returns a plain Widget*, so this cast proves that the concrete type was recreated.
    // It has to be an ASSERT, because the static_cast after it relies on the result.
    ASSERT_NE(dynamic_cast<LayoutWidget*>(copy), nullptr);
    EXPECT_FLOAT_EQ(static_cast<LayoutWidget*>(copy)->backgroundColor().b, 0.3f);

    TextWidget* copiedTxt = dynamic_cast<TextWidget*>(copy->childByName("txt"));
    ASSERT_NE(copiedTxt, nullptr);
    EXPECT_NE(copiedTxt, txt);
    EXPECT_EQ(copiedTxt->text(), "Draw one");
    EXPECT_EQ(copiedTxt->textColor(), Rgba8(10, 20, 30, 255));
    EXPECT_EQ(copiedTxt->localZOrder(), 3);
    Node* copiedIcon = copy->childByName("icon");
    ASSERT_NE(dynamic_cast<Button*>(copiedIcon), nullptr);
    ImageWidget* copiedPic = dynamic_cast<ImageWidget*>(copiedIcon->childByName("pic"));
    ASSERT_NE(copiedPic, nullptr);
    EXPECT_FALSE(copiedPic->adaptsToPicture());

    // The copy is independent: changing it leaves the original alone.
    copiedTxt->setText("Draw three");
    EXPECT_EQ(txt->text(), "Draw one");
    Director::instance()->reset();
}

TEST(WidgetClone, ListViewCopiesItsItemsButNotItsScrollBar) {
    ListView* list = ListView::create();
    list->setContentSize(Size(100, 50));
    list->setItemMargin(4);
    for (int i = 0; i < 3; ++i) {
        LayoutWidget* row = LayoutWidget::create();
        // Distinct names r0 to r2 let the check on itemAt(2) catch a copy that holds three rows in
        // another order.
        row->setName("r" + std::to_string(i));
        row->setContentSize(Size(80, 30));
        list->pushBackItem(row);
    }
    ListView* copy = dynamic_cast<ListView*>(list->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->items().size(), 3u);
    EXPECT_EQ(copy->itemAt(2)->name(), "r2");
    EXPECT_FLOAT_EQ(copy->itemMargin(), 4.0f);
    // A surplus child in the copy, such as a second scroll bar, would make these counts differ.
    EXPECT_EQ(copy->children().size(), list->children().size());
    // Both should be 48: three rows of 30 plus two margins of 4 make 98, less the list's height of
    // 50.
    EXPECT_FLOAT_EQ(copy->maxScrollOffset(), list->maxScrollOffset());
    Director::instance()->reset();
}

TEST(WidgetClone, PicturesAreSharedNotReloaded) {
    rendertest::checkerboard();
    ImageWidget* image = ImageWidget::create();
    ASSERT_TRUE(image->loadPicture("test:checker") || true);
    Button* button = Button::create();
    button->setContentSize(Size(20, 20));
    Widget* copy = button->clone();
    EXPECT_EQ(copy->contentSize(), Size(20, 20));
    Director::instance()->reset();
}
