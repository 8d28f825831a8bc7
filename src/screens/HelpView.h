#pragma once

#include "engine/ui/TouchEventType.h"
#include "screens/BaseView.h"

#include <string>

namespace engine {
class ListView;
class Object;
class Widget;
}

// The help screen: a pop-up list with the rules in brief, the score of each kind of move and
// the desktop's keys, in the player's language. The list scrolls (by dragging or the wheel) when
// it is taller than the panel; the close button and the back key (Escape) close it.
class HelpView : public BaseView {
public:
    // The layout file the screen is built from.
    static constexpr const char* kLayoutFile = "HelpView.csb";

    // The localised key of the title, which the game menu's entry shows too.
    static constexpr const char* kTitleKey = "help";

    // The section headers in list order and the localised keys of their titles.
    static constexpr int kHeaderCount = 3;
    static const char* const kHeaderNames[kHeaderCount];
    static const char* const kHeaderTitleKeys[kHeaderCount];

    // The wrapped paragraphs (the rules and the note under the scores) and the rows (scores,
    // then keys). Each item's name is also the localised key of its text.
    static constexpr int kParagraphCount = 5;
    static const char* const kParagraphNames[kParagraphCount];
    static constexpr int kRowCount = 16;
    static const char* const kRowNames[kRowCount];

    // The keys of a row as the layout names them ("Ctrl+Shift+Z,\nCtrl+Y") with the keys that
    // keyboards label differently by language in the player's (German "Strg+Umschalt+Z,\nStrg+Y").
    static std::string localisedKeys(const std::string& keys);

    // Space above and below a paragraph's text, and its left margin, in design units.
    static constexpr float kParagraphPadding = 14.0f;
    static constexpr float kParagraphIndent = 30.0f;

    // A new help screen; null when it cannot be made, its layout file included (a screen
    // without its close button would block the game for good).
    static HelpView* create();

    // Builds the screen from its layout file, writes its texts and starts the pop-up; false
    // when the layout lacks the panel, its close button or the list.
    bool initUI() override;

    // The touch handler of the close button: a release on it closes the screen. Other stages
    // and senders do nothing.
    void onItemAction(engine::Object* sender, engine::TouchEventType type) override;

    // The list of sections (null when the layout could not be loaded).
    engine::ListView* listView() const { return listView_; }

private:
    HelpView() = default;
    template <class T, class... Args>
    friend T* engine::createInitialised(Args&&... args);

    void setTexts();
    static void fitParagraph(engine::Widget* box);

    engine::ListView* listView_ = nullptr;
};
