#include "engine/math/Rect.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/Widget.h"
#include "full_screens.h"
#include "screens/WidgetLookup.h"
#include "services/i18n/I18nManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Rect;
using engine::TextWidget;
using engine::Widget;
using screens::textNamed;
using screenstest::ScreensTest;

namespace {

// Dark ink of the texts on the white card.
bool isInk(const unsigned char* p) {
    return p[0] < 110 && p[1] < 110 && p[2] < 130;
}

// How many pixels of a text widget's box are ink in the frame.
int inkOf(const TextWidget* text, const screenstest::Frame& frame) {
    const Rect box = text->boundingBox();
    return frame.count(text->parent()->convertToWorldSpace(box.origin), box.size, isInk);
}

class HelpViewTest : public ScreensTest {
protected:
    i18n::I18nManager strings_;
};

// In every language each header, paragraph and row shows its own text; the wrapped texts keep
// inside their rows and boxes, and the paragraphs grow with their text so that nothing below
// them is covered.
TEST_F(HelpViewTest, EveryTextIsThePlayersLanguageAndKeepsInsideItsPlace) {
    for (const char* language : screenstest::kLanguages) {
        SCOPED_TRACE(language);
        i18n::I18nManager::getInstance()->setLanguage(language);
        HelpView* view = openScreen<HelpView>();
        ASSERT_NE(view, nullptr);
        engine::ListView* list = view->listView();
        for (int i = 0; i < HelpView::kHeaderCount; ++i) {
            const TextWidget* title = textNamed(list->itemByName(HelpView::kHeaderNames[i]), "title");
            ASSERT_NE(title, nullptr) << HelpView::kHeaderNames[i];
            EXPECT_EQ(title->text(), strings_.getString(HelpView::kHeaderTitleKeys[i], language));
        }
        for (const char* name : HelpView::kParagraphNames) {
            const Widget* box = list->itemByName(name);
            const TextWidget* text = textNamed(box, "txt");
            ASSERT_NE(text, nullptr) << name;
            EXPECT_EQ(text->text(), strings_.getString(name, language));
            EXPECT_FALSE(text->text().empty()) << name;
            const Rect drawn = text->boundingBox();
            EXPECT_NEAR(box->contentSize().height, drawn.size.height + 2 * HelpView::kParagraphPadding, 0.5f) << name;
            EXPECT_GE(drawn.minY(), 0.0f) << name;
            EXPECT_LE(drawn.maxX(), box->contentSize().width - HelpView::kParagraphIndent + 1.0f) << name;
        }
        for (const char* name : HelpView::kRowNames) {
            const Widget* row = list->itemByName(name);
            const TextWidget* text = textNamed(row, "title");
            ASSERT_NE(text, nullptr) << name;
            EXPECT_EQ(text->text(), strings_.getString(name, language));
            EXPECT_FALSE(text->text().empty()) << name;
            // The row strip's face lies 4 below its top and 10 above its bottom.
            const Rect drawn = text->boundingBox();
            EXPECT_GE(drawn.minY(), 10.0f) << name << " \"" << text->text() << "\"";
            EXPECT_LE(drawn.maxY(), row->contentSize().height - 4.0f) << name << " \"" << text->text() << "\"";
            // The keys, in the player's language, inside the row (two lines at most).
            if (const TextWidget* keys = textNamed(row, "key_txt")) {
                const Rect k = keys->boundingBox();
                EXPECT_GE(k.minY(), 10.0f) << name << " \"" << keys->text() << "\"";
                EXPECT_LE(k.maxY(), row->contentSize().height - 4.0f) << name << " \"" << keys->text() << "\"";
            }
            // Clear of the value or key beside it.
            for (const char* other : {"value_txt", "key_txt"})
                if (const TextWidget* beside = textNamed(row, other)) {
                    const Rect b = beside->boundingBox();
                    EXPECT_TRUE(b.maxX() <= drawn.minX() || drawn.maxX() <= b.minX()) << name << " meets " << other;
                }
        }
        // Stacked from the top, each item wholly below the one before.
        const std::vector<Widget*> items = list->items();
        for (size_t i = 1; i < items.size(); ++i)
            EXPECT_LE(items[i]->boundingBox().maxY(), items[i - 1]->boundingBox().minY() + 0.5f)
                << items[i]->name() << " under " << items[i - 1]->name();
        view->dismiss();
    }
}

// Keys are named as each language's keyboards print them; the others stay as they are.
TEST_F(HelpViewTest, KeysAreNamedAsThePlayersKeyboardPrintsThem) {
    const struct {
        const char* language;
        const char* keys;
        const char* shown;
    } cases[] = {
        {"en", "Ctrl+Shift+Z, Ctrl+Y", "Ctrl+Shift+Z, Ctrl+Y"},
        {"de", "Ctrl+Shift+Z, Ctrl+Y", "Strg+Umschalt+Z, Strg+Y"},
        {"de", "Space", "Leertaste"},
        {"de", "Escape", "Esc"},
        {"de", "F11", "F11"},
        {"de", "H", "H"},
        {"fr", "Ctrl+Shift+Z", "Ctrl+Maj+Z"},
        {"fr", "Escape", "\u00C9chap"},
        {"es", "Ctrl+Shift+Z", "Ctrl+May\u00FAs+Z"},
        {"it", "Space", "Spazio"},
        {"pt", "Ctrl+Shift+Z", "Ctrl+Shift+Z"},
        {"de", "", ""},
        {"de", "Ctrl++", "Strg++"},
        {"es", "Ctrl+Shift+Z,\nCtrl+Y", "Ctrl+May\u00FAs+Z,\nCtrl+Y"},
    };
    for (const auto& c : cases) {
        i18n::I18nManager::getInstance()->setLanguage(c.language);
        EXPECT_EQ(HelpView::localisedKeys(c.keys), c.shown) << c.language << " " << c.keys;
    }
    // The screen shows them so.
    i18n::I18nManager::getInstance()->setLanguage("de");
    HelpView* view = openScreen<HelpView>();
    ASSERT_NE(view, nullptr);
    const TextWidget* redo = textNamed(view->listView()->itemByName("help_key_redo"), "key_txt");
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(redo->text(), "Strg+Umschalt+Z,\nStrg+Y");
    view->dismiss();
}

// The back key closes the help, as its close button does.
TEST_F(HelpViewTest, TheBackKeyClosesIt) {
    HelpView* view = openScreen<HelpView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(BaseView::topmostOn(scene_), view);
    view->onBackKey();
    EXPECT_TRUE(childrenOf<HelpView>(scene_).empty());
}

} // namespace

namespace screenstest {

// The first rules paragraph is drawn on the white card.
void HelpScreen::checkPicture(View* view, const Frame& frame) {
    EXPECT_GT(frame.brightness(60, 639), 200) << "the panel's white card";
    const TextWidget* rules = textNamed(view->listView()->itemByName("help_rules_1"), "txt");
    ASSERT_NE(rules, nullptr);
    EXPECT_GT(inkOf(rules, frame), 500) << "the first paragraph shows";
}

std::string HelpScreen::turnPage(View* view) {
    view->listView()->setScrollOffset(view->listView()->maxScrollOffset());
    return "-end";
}

// The end of the list: the last key's row, its key and what it does.
void HelpScreen::checkPage(View* view, const Frame& frame) {
    const Widget* last = view->listView()->itemByName("help_key_quit");
    ASSERT_NE(last, nullptr);
    EXPECT_GT(inkOf(textNamed(last, "title"), frame), 100) << "what the last key does shows";
}

} // namespace screenstest
