/*
 * Drives the menu through nodes found once by name in attach, which has to come first. Entries,
 * buttons and label sizes lie in parallel arrays indexed by Entry, and a slot whose node was not
 * found stays null and is skipped later. show and hide record the new state in the menu node's
 * tag, stop what is running and hand over to slide, which moves and fades together. fitScreen sets
 * position and scale apart from the slides, so it can be repeated after a resize.
 */
#include "control/BottomMenu.h"

#include "engine/actions/CallBack.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextWidget.h"
#include "screens/VisibleRect.h"
#include "screens/WidgetLookup.h"
#include "services/LocalInfo.h"

// This table and the two after it are indexed by Entry, so their order must follow the enum
// exactly.
const char* const BottomMenu::kEntryNames[EntryCount] = {"menu_stats", "menu_settings", "menu_game", "menu_hint",
                                                         "menu_undo",  "menu_redo"};
const char* const BottomMenu::kButtonNames[EntryCount] = {"menu_stats_btn", "menu_settings_btn", "menu_game_btn",
                                                          "menu_hint_btn",  "menu_undo_btn",     "menu_redo_btn"};
const char* const BottomMenu::kLabelKeys[EntryCount] = {"stats", "setting", "game", "hint", "undo", "redo"};

namespace {

constexpr const char* kDrawOnePicture = "gameRes/draw1.png";
constexpr const char* kDrawThreePicture = "gameRes/draw3.png";

// Space kept free between neighbouring labels, in design units.
constexpr float kLabelGap = 8.0f;

// Shows text on the entry's label, in the label's own size where it fits the entry and smaller
// where a language's word would run into its neighbour's ("Rückgängig" beside "Wiederholen").
void setEntryLabel(const engine::Widget* entry, const engine::Button* button, const std::string& text,
                   float fullSize) {
    engine::TextWidget* label = screens::textNamed(button, "txt");
    if (!label || !entry)
        return;
    // Back to full size before measuring; otherwise a label shrunk for a long word would stay
    // small for a short one.
    label->setFontSize(fullSize);
    label->setText(text);
    const float room = entry->contentSize().width - kLabelGap;
    const float width = label->contentSize().width;
    // Scales the font by the share of the width available: an entry 120 wide leaves 112, so a
    // label 140 wide at size 30 gets 30 * 112 / 140 = 24.
    if (room > 0 && width > room)
        label->setFontSize(fullSize * room / width);
}

} // namespace

bool BottomMenu::attach(engine::Node* root, const engine::Widget::TouchHandler& handler) {
    bottom = root ? root->childByName("bottom") : nullptr;
    top = root ? root->childByName("top") : nullptr;
    if (!bottom || !top)
        return false;
    fitScreen();
    for (int e = 0; e < EntryCount; ++e) {
        entries[e] = dynamic_cast<engine::Widget*>(bottom->childByName(kEntryNames[e]));
        if (!entries[e])
            continue;
        entries[e]->setTouchHandler(handler);
        buttons[e] = screens::buttonNamed(entries[e], kButtonNames[e]);
        if (!buttons[e])
            continue;
        buttons[e]->setTouchHandler(handler);
        // The layout's size is read before the first text is set, because setEntryLabel may shrink
        // the font.
        if (engine::TextWidget* label = screens::textNamed(buttons[e], "txt"))
            labelSizes[e] = label->fontSize();
        setEntryLabel(entries[e], buttons[e], screens::localised(kLabelKeys[e]), labelSizes[e]);
    }
    return true;
}

bool BottomMenu::isShown() const {
    // The tag changes when a slide starts, so this tells where the menu is heading, not whether it
    // has arrived.
    return bottom && bottom->tag() != 0;
}

void BottomMenu::show(const std::function<void()>& done) {
    if (!bottom)
        return;
    LocalInfo::setBannerAdsVisible(false);
    bottom->setTag(1);
    // Ends a slide still under way, so that two never pull the menu in different directions.
    bottom->stopAllActions();
    // The fade-in starts from transparent, even when a fade-out was cut short.
    bottom->setOpacity(0);
    slide(VisibleRect::getMinY(), engine::FadeIn::create(kSlideDuration), done);
}

void BottomMenu::hide(bool keepTopBarHidden, const std::function<void()>& done) {
    if (!bottom)
        return;
    LocalInfo::setBannerAdsVisible(true);
    bottom->setTag(0);
    bottom->stopAllActions();
    // Low enough to clear the edge by the margin: a menu 200 high with a visible bottom of 40 goes
    // to -10 - 200 - 40 = -250.
    const float y = -kHiddenMargin - bottom->contentSize().height - VisibleRect::getMinY();
    // The caller's step runs before the top bar returns, so the bar is still as it was while done
    // works.
    slide(y, engine::FadeOut::create(kSlideDuration), [this, keepTopBarHidden, done] {
        if (done)
            done();
        if (!keepTopBarHidden)
            setTopBarVisible(true);
    });
}

void BottomMenu::showHintThinking(bool thinking) {
    setEntryLabel(entries[Hint], buttons[Hint], screens::localised(thinking ? "hint_thinking" : kLabelKeys[Hint]),
                  labelSizes[Hint]);
}

void BottomMenu::refreshEntries(bool canUndo, bool canRedo) {
    // Only visibility is restored for all the entries; undo and redo alone also change whether
    // they take touches.
    for (engine::Widget* e : entries)
        if (e)
            e->setVisible(true);
    enableEntry(Undo, canUndo);
    enableEntry(Redo, canRedo);
}

void BottomMenu::enableEntry(Entry e, bool enabled) {
    if (entries[e])
        entries[e]->setEnabled(enabled);
    if (engine::Button* button = buttons[e]) {
        button->setEnabled(enabled);
        const unsigned char shade = enabled ? 255 : kDisabledGrey;
        if (engine::TextWidget* label = screens::textNamed(button, "txt"))
            label->setTextColor(engine::Rgba8{shade, shade, shade, 255});
    }
}

void BottomMenu::showDrawMode(bool drawThree) {
    if (buttons[Game])
        buttons[Game]->loadNormalPicture(drawThree ? kDrawThreePicture : kDrawOnePicture);
}

void BottomMenu::setTopBarVisible(bool visible) {
    if (top)
        top->setVisible(visible);
}

void BottomMenu::fitScreen() {
    if (top)
        top->setPositionY(VisibleRect::getMaxY());
    if (!bottom)
        return;
    bottom->setPositionX(centreX());
    // A screen narrower than the menu gets it smaller rather than cut at both ends.
    const float width = bottom->contentSize().width;
    const float visibleWidth = VisibleRect::getVisibleRect().size.width;
    // Only ever shrinks: a menu 720 wide on a visible width of 576 gets 0.8, on 900 it keeps 1.
    bottom->setScale(width > visibleWidth && width > 0 ? visibleWidth / width : 1.0f);
}

float BottomMenu::centreX() {
    return VisibleRect::getVisibleRect().size.width / 2;
}

void BottomMenu::slide(float y, engine::Action* fade, const std::function<void()>& done) {
    auto* move = engine::MoveTo::create(kSlideDuration, engine::Vec2(centreX(), y));
    // The callback follows the spawn in the sequence, so it runs once both fade and move are over.
    // It uses this object, which must therefore outlive the slide.
    bottom->runAction(engine::Sequence::create(engine::Spawn::create(fade, move), engine::CallBack::create([this, done] {
        // The screen may have been resized during the slide.
        bottom->setPositionX(centreX());
        if (done)
            done();
    })));
}
