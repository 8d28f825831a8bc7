/*
 * Fills a pop-up list, whose items come from a layout, with texts in the player's language.
 * initUI() sets up the panel, the list and the texts in that order, as setTexts() reads the list
 * without checking it. The name tables tie the code to the layout: items are found by name, and a
 * paragraph's or row's name is also the key of its text. Once built, the screen acts only on a
 * release of the close button.
 */
#include "screens/HelpView.h"

#include "engine/ui/ListView.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/Widget.h"
#include "screens/WidgetLookup.h"

#include <algorithm>

using engine::Node;
using engine::TouchEventType;
using engine::Widget;

using screens::localised;
using screens::setTextOf;
using screens::textNamed;

const char* const HelpView::kHeaderNames[kHeaderCount] = {"rules", "scoring", "keys"};

// Read with the same index as kHeaderNames, so both tables must keep one order.
const char* const HelpView::kHeaderTitleKeys[kHeaderCount] = {"help_rules_title", "help_scoring_title",
                                                              "help_keys_title"};

const char* const HelpView::kParagraphNames[kParagraphCount] = {"help_rules_1", "help_rules_2", "help_rules_3",
                                                                "help_rules_4", "help_score_note"};

const char* const HelpView::kRowNames[kRowCount] = {
    "help_score_foundation", "help_score_waste", "help_score_turn", "help_score_back", "help_score_recycle",
    "help_key_help",         "help_key_back",    "help_key_undo",   "help_key_redo",   "help_key_new",
    "help_key_hint",         "help_key_draw",    "help_key_full",   "help_key_copy",   "help_key_paste",
    "help_key_quit"};

HelpView* HelpView::create() {
    return createBuilt<HelpView>();
}

bool HelpView::initUI() {
    if (!setUpPanel(kLayoutFile, kTitleKey))
        return false;
    listView_ = setUpPanelList();
    if (!listView_)
        return false;
    setTexts();
    // The paragraphs took the height of their texts: the items are stacked afresh.
    listView_->layoutContent();
    return true;
}

void HelpView::setTexts() {
    for (int i = 0; i < kHeaderCount; ++i)
        setTextOf(listView_->itemByName(kHeaderNames[i]), "title", localised(kHeaderTitleKeys[i]));
    for (const char* name : kParagraphNames) {
        Widget* box = listView_->itemByName(name);
        setTextOf(box, "txt", localised(name));
        fitParagraph(box);
    }
    for (const char* name : kRowNames) {
        Widget* row = listView_->itemByName(name);
        setTextOf(row, "title", localised(name));
        if (engine::TextWidget* keys = textNamed(row, "key_txt"))
            keys->setText(localisedKeys(keys->text()));
    }
}

// Copies the text name by name, swapping the names in the table and keeping each separator.
// "Ctrl+Y" gives "Ctrl", which is looked up, then "+", then "Y", which is not in the table and
// stays.
std::string HelpView::localisedKeys(const std::string& keys) {
    // The keys whose labels differ between the languages' keyboards, by their English names.
    static const struct {
        const char* english;
        const char* key;
    } kNamed[] = {{"Ctrl", "key_ctrl"}, {"Shift", "key_shift"}, {"Space", "key_space"}, {"Escape", "key_escape"}};
    std::string out;
    size_t start = 0;
    // At start == size the last name is empty and adds nothing, so an empty text or a trailing
    // separator ends cleanly.
    while (start <= keys.size()) {
        // One key's name runs to the next "+", ",", blank or line break.
        const size_t end = std::min(keys.find_first_of("+, \n", start), keys.size());
        const std::string name = keys.substr(start, end - start);
        const char* key = nullptr;
        for (const auto& named : kNamed)
            if (name == named.english)
                key = named.key;
        out += key ? localised(key) : name;
        if (end < keys.size())
            out += keys[end];
        start = end + 1;
    }
    return out;
}

// With a padding of 14, a text 100 high gives a box of 128; the text's top is set at 114, so it
// ends 14 above the box's lower edge.
void HelpView::fitParagraph(Widget* box) {
    engine::TextWidget* text = textNamed(box, "txt");
    if (!text)
        return;
    // The box is as tall as its wrapped text and the space above and below it, however long
    // the language makes the text; the text hangs from the box's top-left corner.
    const float height = std::max(text->contentSize().height, 0.0f) + 2.0f * kParagraphPadding;
    box->setContentSize(engine::Size(box->contentSize().width, height));
    text->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    text->setPosition(kParagraphIndent, height - kParagraphPadding);
}

void HelpView::onItemAction(engine::Object* sender, TouchEventType type) {
    if (type != TouchEventType::Ended)
        return;
    // A null sender or one that is not a node gives null here and is ignored.
    const Node* node = dynamic_cast<Node*>(sender);
    if (node && node->name() == "closeBtn")
        dismiss();
}
