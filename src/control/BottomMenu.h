#pragma once

#include "engine/ui/Widget.h"

#include <functional>

namespace engine {
class Button;
class Node;
}

// The bottom menu with its six entries (statistics, settings, game, hint, undo, redo) and the top
// bar above the table: slides the menu in and out, keeps the undo entry's state and the game
// entry's draw-mode picture. Works on nodes of the scene's layout, which own themselves.
class BottomMenu {
public:
    // The entries, in the order the scene sets them up.
    enum Entry { Stats, Settings, Game, Hint, Undo, Redo, EntryCount };

    // The layout names of each entry, its button and the localised key of its label.
    static const char* const kEntryNames[EntryCount];
    static const char* const kButtonNames[EntryCount];
    static const char* const kLabelKeys[EntryCount];

    // Seconds a slide in or out takes.
    static constexpr float kSlideDuration = 0.2f;

    // Units the hidden menu keeps below the screen edge.
    static constexpr float kHiddenMargin = 10.0f;

    // The label colour of an undo or redo entry with nothing to take back or play again.
    static constexpr unsigned char kDisabledGrey = 191;

    // Looks up "bottom", "top" and the five entries with their buttons under root, gives each
    // entry and button the touch handler and its button its localised label, and fits both to
    // the screen (fitScreen). False when "bottom" or "top" is missing.
    bool attach(engine::Node* root, const engine::Widget::TouchHandler& handler);

    // Whether the menu is shown (its tag is 1) or hidden (0).
    bool isShown() const;

    // Slides the menu up to the bottom edge, fading it in; done runs when it arrives. The
    // advertising banner is hidden while the menu is up.
    void show(const std::function<void()>& done);

    // Slides the menu below the screen edge, fading it out; done runs when it is away, and the
    // top bar is shown again then unless keepTopBarHidden. The banner comes back meanwhile.
    void hide(bool keepTopBarHidden, const std::function<void()>& done);

    // Shows every entry; the undo entry and its button take touches only when canUndo, and
    // its label is grey (191, 191, 191) without, white with; the redo entry likewise with canRedo.
    void refreshEntries(bool canUndo, bool canRedo = false);

    // Labels the hint entry "hint_thinking" while a hint is being searched, else "hint".
    void showHintThinking(bool thinking);

    // Shows the draw-three picture on the game entry's button, or the draw-one picture.
    void showDrawMode(bool drawThree);

    // Shows or hides the top bar.
    void setTopBarVisible(bool visible);

    // The top bar at the top of the safe area, the menu in the middle of the screen's width
    // (shown or hidden as it was; a slide under way ends there) and, on a screen narrower than
    // the menu, scaled down to the screen's width. Again after every resize of the screen.
    void fitScreen();

    // The nodes (null before attach).
    engine::Node* menuNode() const { return bottom; }
    engine::Node* topBarNode() const { return top; }
    engine::Widget* entry(Entry e) const { return entries[e]; }
    engine::Button* button(Entry e) const { return buttons[e]; }

private:
    // The x of the menu's middle: the middle of the screen's width.
    static float centreX();

    // Lets the entry and its button take touches or not, with a white or grey label.
    void enableEntry(Entry e, bool enabled);

    // Runs the slide to y with the fade, then done.
    void slide(float y, engine::Action* fade, const std::function<void()>& done);

    engine::Node* bottom = nullptr;
    engine::Node* top = nullptr;
    engine::Widget* entries[EntryCount] = {};
    engine::Button* buttons[EntryCount] = {};
    float labelSizes[EntryCount] = {}; // each label's font size as the layout gives it
};
