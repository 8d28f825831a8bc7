#pragma once

#include "engine/ui/TouchEventType.h"
#include "screens/BaseView.h"

#include <string>
#include <vector>

namespace engine {
class ImageWidget;
class ListView;
class Node;
class Object;
class Widget;
}

// The appearance screen: a pop-up with three tabs of picture tiles (table background, card-face
// style, card back) where the player picks the look of the table and confirms it.
class CustomView : public BaseView {
public:
    // The layout file the screen is built from.
    static constexpr const char* kLayoutFile = "CustomView.csb";

    // The number of tabs, and the tile kinds they hold in order.
    static constexpr int kTabCount = 3;
    static constexpr int kBackgroundKind = 0;
    static constexpr int kFaceKind = 1;
    static constexpr int kCardBackKind = 2;

    // The number of tiles of each kind.
    static const int kTileCounts[kTabCount];

    // The tile names of each kind ("tab0Item", "tab1Item", "tab2Item").
    static const char* const kTileNames[kTabCount];

    // The event the platform sends once a gallery photo is saved; its text is the file path.
    static constexpr const char* kPickerEvent = "GameBackgroundPickerEvent";

    // A new appearance screen, built with tab 1 active and the stored choices highlighted; null
    // when it cannot be made, its layout file included.
    static CustomView* create();

    // Builds the screen from its layout file, starts the pop-up, fills the three tile grids,
    // highlights the stored choices and makes tab 1 active; false when the layout cannot be
    // loaded or lacks a node the screen needs.
    bool initUI() override;

    // Opens on tab 0, 1 or 2 as if it had been touched, and lets go of the other tabs' tiles
    // decoded ahead; other values do nothing.
    void show(int tab);

    // The touch handler of the close and confirm buttons, the tabs and every tile; only a
    // release acts: close dismisses, a tab becomes active, a tile is selected (the gallery tile
    // asks for a photo instead), confirm stores and announces the changed choices.
    void onItemAction(engine::Object* sender, engine::TouchEventType type) override;

    // A new tile of a kind (0 table background, 1 card face, 2 card back) for index k, tagged
    // k, touchable, with its hidden highlight "light"; null for an unknown kind.
    engine::Widget* buildItem(int kind, int k);

    // Starts listening for the saved gallery photo once the view has entered.
    void onEntryTransitionFinished() override;

    // Stops listening for gallery photos when the view leaves.
    void onExit() override;

    // Gives back the memory of the screen's own pictures (its tiles and highlights): a closed
    // screen keeps nothing.
    ~CustomView() override;

    // The pictures only this screen shows, which it lets go of when it is destroyed.
    static std::vector<std::string> ownPictures();

    // The pictures a tab shows (its highlight first, then its tiles); none for an unknown tab.
    static std::vector<std::string> tabPictures(int tab);

    // Starts decoding the screen's own pictures on a thread (engine::PicturesAhead), those of
    // the first tab first, for a screen about to be opened.
    static void decodeAhead();

    // Drops those of its pictures decoded ahead that no screen took.
    static void dropDecodedAhead();

    // Tab number 0..2 and its tile grid, or null.
    engine::ImageWidget* tab(int index) const;
    engine::ListView* list(int index) const;

    // The tag of the highlighted tile of a tab (0 when none is highlighted or the tab is
    // unknown), the value confirming would store.
    int selectedTag(int tab) const;

    // The number of highlighted tiles of a tab.
    int highlightCount(int tab) const;

private:
    CustomView() = default;
    template <class T, class... Args>
    friend T* engine::createInitialised(Args&&... args);

    bool findNodes();
    void setTexts();
    void fillLists();
    void selectTab(int index);
    void highlight(int tab, int tag);
    void onPhotoSaved(const std::string& path);
    void confirm();

    engine::ImageWidget* tabs_[kTabCount] = {};
    engine::ListView* lists_[kTabCount] = {};
};
