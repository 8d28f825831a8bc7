#pragma once

#include "engine/base/Rgb8.h"
#include "engine/ui/TouchEventType.h"
#include "screens/BaseView.h"

#include <string>

namespace engine {
class ListView;
class Object;
class Touch;
}

class GameMenuHost;

// The game menu that slides up from the bottom edge: draw one, draw three, new game, replay
// (once a move was made), the deal number (showing this deal's), help and cancel. A touch anywhere outside its entries
// slides it away.
class GameSubPopView : public BaseView {
public:
    // The layout files of the menu and of one entry.
    static constexpr const char* kLayoutFile = "GameSubPopView.csb";
    static constexpr const char* kItemFile = "subpopItem.csb";

    // Seconds the menu takes to slide in or out.
    static constexpr float kSlideDuration = 0.2f;

    // Space between neighbouring entries.
    static constexpr float kEntryGap = 2.0f;

    // The most of the screen's height the menu may cover: on a wide screen it stops growing
    // before its upper entries leave the screen. On the portrait screen its seven entries (796 of
    // 1280 units) stay below this, so there it is always as wide as the screen.
    static constexpr float kMostHeightShare = 0.65f;

    // The tint of the entry of the draw mode in force.
    static constexpr engine::Rgb8 kCurrentModeColor{191, 191, 191};

    // Entry tags, which say what an entry does. They are also the entries' places in the list
    // while the replay is offered; without it, the entries after it move up one place.
    static constexpr int kDrawOneTag = 0;
    static constexpr int kDrawThreeTag = 1;
    static constexpr int kNewGameTag = 2;
    static constexpr int kReplayTag = 3;
    static constexpr int kDealNumberTag = 4;
    static constexpr int kHelpTag = 5;
    static constexpr int kCancelTag = 6;

    // A closed menu acting on host (not owned, which outlives the menu); null when its layout
    // file cannot be loaded.
    static GameSubPopView* create(GameMenuHost* host);

    // Loads the menu's layout and keeps its list; false when the layout lacks it.
    bool initUI() override;

    // Fills the list with six entries, or seven with the replay, greys the entry of the draw
    // mode in force and slides the menu up to the bottom edge, as wide as the screen. The
    // deal-number entry names dealNumber, the deal's short number as shown, when there is one.
    void show(bool drawThree, bool canReplay, const std::string& dealNumber = std::string());

    // The touch handler of every entry: a release on an entry acts by its tag, then the menu
    // slides out. Other stages, other senders and entries chosen while it closes do nothing.
    void onItemAction(engine::Object* sender, engine::TouchEventType type);

    // A touch outside the entries slides the menu out; the touch is always claimed.
    bool onTouchBegan(engine::Touch* touch) override;

    // Removes the menu from its parent, stopping its actions.
    void dismiss() override;

    // The back key (Escape) cancels the menu: it slides out.
    void onBackKey() override;

    // A resized screen: the open menu is as wide as the new screen and sits on its bottom edge
    // at once; a menu on its way out is gone at once.
    void onScreenResized() override;

    // What the menu's new game entry does on host: the new deal, counted among the menu's new
    // games, with an advertisement from the second one on. The keyboard's new game does the same.
    static void startNewGame(GameMenuHost* host);

    // The list of entries, and the flags of the last show.
    engine::ListView* listView() const { return listView_; }
    // The entry with a tag, or null when the menu does not show it.
    engine::Widget* entryWithTag(int tag) const;
    bool drawThree() const { return drawThree_; }
    bool canReplay() const { return canReplay_; }

private:
    GameSubPopView() = default;
    template <class T, class... Args>
    friend T* engine::createInitialised(Args&&... args);

    bool addEntry(int tag, const std::string& label, int count);
    void choose(int tag);
    void slideOut();
    void fitToScreen();

    engine::ListView* listView_ = nullptr;
    GameMenuHost* host_ = nullptr;
    bool drawThree_ = false;
    bool canReplay_ = false;
    bool chosen_ = false;
    bool closing_ = false;
};
