/*
 * Tests the appearance screen with its three tabs of tiles: the layout, the highlighted choice in
 * each tab, and what confirm or close leaves behind. Tiles are found by tag and name through the
 * rows of a list and tapped after scrolling to them. Results are then read in three places: the
 * highlight on the view, the settings reloaded from their file, and the events caught by
 * EventRecorder. A photo from the gallery arrives separately, as a custom event on the director.
 * The functions at the end serve picture checks of the same screen and share the settings keys.
 */
#include "services/i18n/I18nManager.h"
#include "session/GameEvent.h"
#include "session/GameEventListener.h"
#include "engine/FileService.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/nodes/ImageNode.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/settings/UserSettings.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextWidget.h"
#include "screens/CustomView.h"
#include "screens/VisibleRect.h"
#include "full_screens.h"
#include "storage/ResourcePaths.h"
#include "storage/SettingsManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using engine::ImageWidget;
using engine::ListView;
using engine::Node;
using engine::TextWidget;
using engine::TouchEventType;
using engine::UserSettings;
using engine::Widget;
using screenstest::ScreensTest;
using testsupport::WritableDirectory;

namespace {

// Indexed by tab number, so the order has to match the tabs: backgrounds, faces, backs.
const char* const kKeys[CustomView::kTabCount] = {"pref_game_background", "pref_card_face", "pref_card_background"};

// Records the appearance events posted on the game's event bus, in order.
class EventRecorder : public GameEventListener {
public:
    EventRecorder() { GameEvent::addListener(this, {SEvent::GameBgSet, SEvent::CardFaceSet, SEvent::CardBgSet}); }
    // Calls destroy on the event bus itself instead of taking out one listener. The tests
    // therefore keep one recorder at a time, and those with rounds make it inside the loop, which
    // also gives each round an empty list.
    ~EventRecorder() override { GameEvent::destroy(); }
    void onEventReceived(SEvent event) override { events.push_back(event); }
    std::vector<SEvent> events;
};

class CustomViewTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The directory is a member and so exists by now. The settings are read back from a file,
        // which makes a writable place a condition for the tests that follow.
        ASSERT_TRUE(dir_.ok());
    }

    // An appearance screen on the scene, opened to its full size.
    CustomView* open() { return openScreen<CustomView>(); }

    // Tile k of a tab, looked up through the rows of its list.
    static Widget* tile(const CustomView* view, int tab, int k) {
        // Tags start again at 0 in each tab, so both the tab's list and the tile name are needed
        // to pick the right one. The tab must be from 0 to 2, as it indexes kTileNames unchecked.
        for (Widget* row : view->list(tab)->items())
            for (Node* child : row->children())
                if (child->tag() == k && child->name() == CustomView::kTileNames[tab])
                    return dynamic_cast<Widget*>(child);
        return nullptr;
    }

    // Scrolls a tab's list so that the tile's row is in view, then taps the tile.
    static void tapTile(CustomView* view, int tab, int k) {
        Widget* t = tile(view, tab, k);
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // without the tap.
        ASSERT_NE(t, nullptr) << "tab " << tab << " tile " << k;
        ListView* list = view->list(tab);
        const int row = list->indexOf(dynamic_cast<Widget*>(t->parent()));
        // Adds up the rows above the tile. Tile 13 of the backgrounds is in row 4 at three to a
        // row, which gives 4 x 330 = 1320 units plus four item margins.
        float top = 0;
        for (int i = 0; i < row; ++i)
            top += list->itemAt(i)->contentSize().height + list->itemMargin();
        list->setScrollOffset(top);
        tap(t);
    }

    static void tapNamed(CustomView* view, const char* name) { tap(view->panel()->childByName(name)); }

    static int activeTab(const CustomView* view) {
        // Stays at -1 when no list is visible. If two are, the failure is recorded and the later
        // one is returned.
        int active = -1;
        for (int i = 0; i < CustomView::kTabCount; ++i)
            if (view->list(i)->isVisible()) {
                EXPECT_EQ(active, -1) << "two lists are visible";
                active = i;
            }
        return active;
    }

    static std::vector<CustomView*> viewsOn(const Node* parent) { return childrenOf<CustomView>(parent); }

    // The settings as the next launch would read them: from the file.
    static int storedInt(const char* key, int fallback) {
        // Reloading throws away values that were set in memory but not flushed, so a choice that
        // was not written to the file comes back as the fallback.
        UserSettings::instance().reload();
        return UserSettings::instance().getInt(key, fallback);
    }

    WritableDirectory dir_;
};

} // namespace

TEST_F(CustomViewTest, LayoutHoldsTheTabsListsAndButtonsWithTheirTexts) {
    CustomView* view = open();
    ASSERT_NE(view, nullptr);
    Node* panel = view->panel();
    ASSERT_EQ(panel->name(), "bg");
    EXPECT_EQ(view->localZOrder(), 1000);
    TextWidget* title = dynamic_cast<TextWidget*>(panel->childByName("topbg")->childByName("Text_1"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Appearance");
    const char* tabTexts[] = {"Background", "Faces", "Backs"};
    for (int i = 0; i < CustomView::kTabCount; ++i) {
        ASSERT_NE(view->tab(i), nullptr);
        EXPECT_EQ(view->tab(i)->name(), "tab" + std::to_string(i + 1));
        EXPECT_EQ(dynamic_cast<TextWidget*>(view->tab(i)->childByName("txt"))->text(), tabTexts[i]);
        ASSERT_NE(view->list(i), nullptr);
        EXPECT_EQ(view->list(i)->name(), "listview" + std::to_string(i + 1));
        EXPECT_FALSE(view->list(i)->isScrollBarEnabled());
    }
    // A tab number outside 0 to 2 must give null from both getters rather than a read past the
    // end.
    EXPECT_EQ(view->tab(3), nullptr);
    EXPECT_EQ(view->list(-1), nullptr);
    EXPECT_EQ(dynamic_cast<TextWidget*>(panel->childByName("setBtn")->childByName("txt"))->text(), "Apply");
    EXPECT_NE(panel->childByName("closeBtn"), nullptr);
}

TEST_F(CustomViewTest, GridsHoldEveryTileInRowsWithItsPictureAndHiddenHighlight) {
    CustomView* view = open();
    ASSERT_NE(view, nullptr);
    struct Grid {
        int rows, perRow;
        float rowWidth, rowHeight, tileWidth, tileHeight;
        std::vector<float> columns;
        const char* light;
    };
    // The columns are fractions of the row width: 0.18, 0.5 and 0.82 of 640 put the background
    // tiles at 115.2, 320 and 524.8. With tiles 170 wide that leaves gaps of 34.8 between them.
    const Grid grids[] = {
        {7, 3, 640, 330, 170, 300, {0.18f, 0.5f, 0.82f}, "gameRes/bg_light.png"},
        {2, 1, 640, 260, 320, 230, {0.5f}, "gameRes/bg_light1.png"},
        {7, 3, 640, 252, 144, 222, {0.2f, 0.5f, 0.8f}, "gameRes/bg_light.png"},
    };
    for (int tab = 0; tab < CustomView::kTabCount; ++tab) {
        const Grid& g = grids[tab];
        const std::vector<Widget*> rows = view->list(tab)->items();
        ASSERT_EQ(static_cast<int>(rows.size()), g.rows) << "tab " << tab;
        int k = 0;
        for (Widget* row : rows) {
            EXPECT_FLOAT_EQ(row->contentSize().width, g.rowWidth);
            EXPECT_FLOAT_EQ(row->contentSize().height, g.rowHeight);
            ASSERT_EQ(static_cast<int>(row->children().size()), g.perRow);
            // The tile number runs on from row to row instead of starting again, so seven rows of
            // three end with tile 20 and leave k at 21 for the count below.
            for (int column = 0; column < g.perRow; ++column, ++k) {
                Widget* t = tile(view, tab, k);
                ASSERT_NE(t, nullptr) << "tab " << tab << " tile " << k;
                EXPECT_EQ(t->parent(), row);
                EXPECT_TRUE(t->isTouchEnabled());
                EXPECT_FLOAT_EQ(t->contentSize().width, g.tileWidth);
                EXPECT_FLOAT_EQ(t->contentSize().height, g.tileHeight);
                EXPECT_FLOAT_EQ(t->positionX(), g.rowWidth * g.columns[column]);
                EXPECT_FLOAT_EQ(t->positionY(), g.rowHeight / 2);
                ImageWidget* light = dynamic_cast<ImageWidget*>(t->childByName("light"));
                ASSERT_NE(light, nullptr);
                EXPECT_EQ(light->pictureFile(), g.light);
                // The highlight is 15 units larger than its tile and centred on it, so it shows
                // 7.5 units on each side.
                EXPECT_FLOAT_EQ(light->contentSize().width, g.tileWidth + 15);
                EXPECT_FLOAT_EQ(light->contentSize().height, g.tileHeight + 15);
                EXPECT_FLOAT_EQ(light->positionX(), g.tileWidth / 2);
                EXPECT_FLOAT_EQ(light->positionY(), g.tileHeight / 2);
            }
        }
        EXPECT_EQ(k, CustomView::kTileCounts[tab]);
    }
    // Each tile shows its picture made at the tile's size, not the picture itself.
    const struct {
        int tab, k;
        const char* picture;
        float width, height;
    } tiles[] = {{0, 0, "gameRes/tiles/sel_custom.png", 170, 300},
                 {0, 20, ResourcePaths::gameBackgroundTiles[20], 170, 300},
                 {2, 7, ResourcePaths::cardBackgroundTiles[7], 144, 222}};
    for (const auto& t : tiles) {
        SCOPED_TRACE(t.picture);
        auto* image = dynamic_cast<ImageWidget*>(tile(view, t.tab, t.k));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pictureFile(), t.picture);
        EXPECT_FLOAT_EQ(image->pictureSize().width, t.width);
        EXPECT_FLOAT_EQ(image->pictureSize().height, t.height);
    }
    // Cuts off the folders, 14 characters for "gameRes/tiles/" and 8 for "gameRes/", so that the
    // small picture and the full one must share a file name. A shift in one of the two lists would
    // show up here at its last entry.
    EXPECT_EQ(std::string(ResourcePaths::gameBackgroundTiles[20]).substr(14),
              std::string(ResourcePaths::gameBackgrounds[20]).substr(8));
}

TEST_F(CustomViewTest, AClosedScreenGivesItsPicturesBack) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    auto cached = [&cache] {
        int count = 0;
        // Looks each picture up by its full path and adds 1 when the cache has it. The comparison
        // is a bool, which counts as 0 or 1.
        for (const std::string& picture : CustomView::ownPictures())
            count += cache.find(engine::FileService::instance().fullPath(picture)) != nullptr;
        return count;
    };
    CustomView* view = open();
    ASSERT_NE(view, nullptr);
    // Shows that the pictures were in the cache to begin with; without it the zero after closing
    // would prove nothing.
    EXPECT_GE(cached(), 40);
    tapNamed(view, "closeBtn");
    settle();
    EXPECT_EQ(cached(), 0);
    // Opened again, it shows its tiles again.
    view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(dynamic_cast<ImageWidget*>(tile(view, 0, 3))->pictureSize().width, 170);
}

TEST_F(CustomViewTest, AFaceTileShowsItsStylesTwoPicturesSideBySide) {
    CustomView* view = open();
    ASSERT_NE(view, nullptr);
    for (int style = 0; style < 2; ++style) {
        Widget* t = tile(view, 1, style);
        ASSERT_NE(t, nullptr);
        std::vector<ImageWidget*> previews;
        // The highlight is a child of the tile as well, so it is left out by name to keep the two
        // previews.
        for (Node* child : t->children())
            if (child->name() != "light")
                previews.push_back(dynamic_cast<ImageWidget*>(child));
        ASSERT_EQ(previews.size(), 2u);
        const float centres[] = {75, 245};
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(previews[i], nullptr);
            // Two pictures belong to a style, so style 1 uses entries 2 and 3 of the list.
            EXPECT_EQ(previews[i]->pictureFile(), ResourcePaths::cardFacePreviewTiles[2 * style + i]);
            EXPECT_FLOAT_EQ(previews[i]->contentSize().width, 150);
            EXPECT_FLOAT_EQ(previews[i]->contentSize().height, 230);
            EXPECT_FLOAT_EQ(previews[i]->positionX(), centres[i]);
            EXPECT_FLOAT_EQ(previews[i]->positionY(), 115);
        }
        // Previews 150 wide, centred at 75 and 245, reach from 0 to 150 and from 170 to 320. They
        // fill the tile's 320 units with a gap of 20.
        EXPECT_FLOAT_EQ(previews[1]->boundingBox().minX() - previews[0]->boundingBox().maxX(), 20);
    }
}

TEST_F(CustomViewTest, BuildItemRefusesUnknownKindsAndIndexes) {
    CustomView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->buildItem(3, 0), nullptr);
    EXPECT_EQ(view->buildItem(-1, 0), nullptr);
    // Two face styles and 21 backgrounds make 1 and 20 the last valid indexes, so these two calls
    // are one past the end. The card back at 20 below is the last one that must still be built.
    EXPECT_EQ(view->buildItem(1, 2), nullptr);
    EXPECT_EQ(view->buildItem(0, 21), nullptr);
    Widget* fresh = view->buildItem(2, 20);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name(), "tab2Item");
    EXPECT_EQ(fresh->tag(), 20);
    EXPECT_FALSE(fresh->childByName("light")->isVisible());
}

TEST_F(CustomViewTest, WithoutStoredSettingsTheDefaultsAreHighlighted) {
    CustomView* view = open();
    ASSERT_NE(view, nullptr);
    // The background starts at tile 1 because tile 0 is the gallery tile, which stands for the
    // player's own photo.
    const int defaults[] = {1, 0, 0};
    for (int tab = 0; tab < CustomView::kTabCount; ++tab) {
        EXPECT_EQ(view->highlightCount(tab), 1) << "tab " << tab;
        EXPECT_EQ(view->selectedTag(tab), defaults[tab]) << "tab " << tab;
    }
    EXPECT_EQ(activeTab(view), 0);
}

TEST_F(CustomViewTest, StoredChoicesAreHighlightedAndShowOpensTheirTab) {
    // The choices have to be set before open, as the screen picks its highlights when it is built.
    UserSettings::instance().setInt(kKeys[0], 14);
    UserSettings::instance().setInt(kKeys[1], 1);
    UserSettings::instance().setInt(kKeys[2], 17);
    CustomView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->selectedTag(0), 14);
    EXPECT_EQ(view->selectedTag(1), 1);
    EXPECT_EQ(view->selectedTag(2), 17);

    // The settings entry for card backs opens the third tab.
    view->show(2);
    EXPECT_EQ(activeTab(view), 2);
    EXPECT_EQ(view->tab(2)->pictureFile(), "gameRes/tab_select.png");
    EXPECT_EQ(view->tab(0)->pictureFile(), "gameRes/tab_unselect.png");
    EXPECT_EQ(view->tab(1)->pictureFile(), "gameRes/tab_unselect.png");
    // A number that is no tab must leave the open tab alone. Tab 2 is open at this point, so
    // falling back to the first tab would be noticed.
    for (int bad : {-1, 3, 99}) {
        view->show(bad);
        EXPECT_EQ(activeTab(view), 2) << bad;
    }
}

TEST_F(CustomViewTest, TouchingATabActivatesItsListAndColours) {
    CustomView* view = open();
    ASSERT_NE(view, nullptr);
    const engine::Rgba8 white(255, 255, 255, 255), blue(7, 88, 164, 255);
    // Tab 0 is open at the start, so it is tapped after the others, when opening it is a real
    // change. Tab 2 comes twice to show that a tab can be opened again.
    for (int order : {1, 2, 0, 2}) {
        tap(view->tab(order));
        EXPECT_EQ(activeTab(view), order);
        for (int i = 0; i < CustomView::kTabCount; ++i) {
            const TextWidget* label = dynamic_cast<TextWidget*>(view->tab(i)->childByName("txt"));
            EXPECT_EQ(label->textColor(), i == order ? white : blue) << "tab " << i;
            EXPECT_EQ(view->tab(i)->pictureFile(),
                      i == order ? "gameRes/tab_select.png" : "gameRes/tab_unselect.png");
        }
    }
}

TEST_F(CustomViewTest, ATileTouchMovesTheHighlightWithinItsTabOnly) {
    CustomView* view = open();
    ASSERT_NE(view, nullptr);
    tapTile(view, 0, 13);
    EXPECT_EQ(view->selectedTag(0), 13);
    EXPECT_EQ(view->highlightCount(0), 1);

    tap(view->tab(2));
    tapTile(view, 2, 20);
    EXPECT_EQ(view->selectedTag(2), 20);
    EXPECT_EQ(view->highlightCount(2), 1);
    // The highlight is kept per tab: the choice made in the backs must not clear the one made in
    // the backgrounds.
    EXPECT_EQ(view->selectedTag(0), 13) << "another tab's choice stays";

    tap(view->tab(1));
    tapTile(view, 1, 1);
    EXPECT_EQ(view->selectedTag(1), 1);
    EXPECT_EQ(view->highlightCount(1), 1);

    // Only a release acts.
    view->onItemAction(tile(view, 1, 0), TouchEventType::Began);
    view->onItemAction(tile(view, 1, 0), TouchEventType::Cancelled);
    EXPECT_EQ(view->selectedTag(1), 1);
}

TEST_F(CustomViewTest, CloseStoresAndPostsNothing) {
    EventRecorder recorder;
    CustomView* view = open();
    ASSERT_NE(view, nullptr);
    tapTile(view, 0, 5);
    tap(view->tab(2));
    tapTile(view, 2, 9);
    tapNamed(view, "closeBtn");
    EXPECT_TRUE(viewsOn(scene_).empty());
    EXPECT_TRUE(recorder.events.empty());
    // Asks whether the keys exist at all, which is stricter than comparing values: writing the
    // default would fail too.
    EXPECT_FALSE(UserSettings::instance().has(kKeys[0]));
    EXPECT_FALSE(UserSettings::instance().has(kKeys[2]));
    director()->step(1.0 / 30.0);
}

TEST_F(CustomViewTest, ConfirmStoresAndAnnouncesOnlyTheChangedChoicesInTabOrder) {
    struct Case {
        const char* what;
        int background, face, back;   // -1: left as it was
        std::vector<SEvent> events;
    };
    const Case cases[] = {
        {"nothing changed", -1, -1, -1, {}},
        {"only the card back", -1, -1, 6, {SEvent::CardBgSet}},
        {"only the face style", -1, 1, -1, {SEvent::CardFaceSet}},
        {"the background", 7, -1, -1, {SEvent::GameBgSet}},
        {"all three", 20, 1, 3, {SEvent::GameBgSet, SEvent::CardFaceSet, SEvent::CardBgSet}},
        {"chosen again as stored", 1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        // Each round must start from the defaults. The flush matters because storedInt reads the
        // file again: in the last case nothing is written, and the 20, 1 and 3 of the round before
        // would otherwise come back.
        UserSettings::instance().remove(kKeys[0]);
        UserSettings::instance().remove(kKeys[1]);
        UserSettings::instance().remove(kKeys[2]);
        UserSettings::instance().flush();
        EventRecorder recorder;
        CustomView* view = open();
        ASSERT_NE(view, nullptr);
        const int chosen[] = {c.background, c.face, c.back};
        // Tabs marked -1 are not touched at all. The others are opened first, since a tile in a
        // hidden list cannot be tapped.
        for (int tab = 0; tab < CustomView::kTabCount; ++tab)
            if (chosen[tab] >= 0) {
                tap(view->tab(tab));
                tapTile(view, tab, chosen[tab]);
            }
        tapNamed(view, "setBtn");
        EXPECT_TRUE(viewsOn(scene_).empty()) << c.what;
        EXPECT_EQ(recorder.events, c.events) << c.what;
        const int defaults[] = {1, 0, 0};
        for (int tab = 0; tab < CustomView::kTabCount; ++tab)
            EXPECT_EQ(storedInt(kKeys[tab], -5), chosen[tab] >= 0 && chosen[tab] != defaults[tab] ? chosen[tab] : -5)
                << c.what << " " << kKeys[tab];
        director()->step(1.0 / 30.0);
    }
}

TEST_F(CustomViewTest, TheGalleryTileAsksForAPhotoWithoutMovingTheHighlight) {
    // Any choice other than tile 0 would do: the tap on the gallery tile must leave the highlight
    // where it was until a photo arrives.
    UserSettings::instance().setInt(kKeys[0], 4);
    CustomView* view = open();
    ASSERT_NE(view, nullptr);
    tapTile(view, 0, 0);
    EXPECT_EQ(view->selectedTag(0), 4);
    EXPECT_EQ(view->highlightCount(0), 1);
}

TEST_F(CustomViewTest, ASavedPhotoIsRecordedAtOnceAndSelectsTheGalleryTile) {
    CustomView* view = open();
    ASSERT_NE(view, nullptr);
    // Moves the highlight away from tile 0, so that its jump there can be put down to the photo
    // event.
    tapTile(view, 0, 9);
    const std::string path = "/data/files/1766480000000temp_game_bg.png";
    // The path is sent as a std::string, and dispatch gives back how many listeners took it: just
    // this view.
    EXPECT_EQ(director()->customEvents().dispatch(CustomView::kPickerEvent, path), 1);
    EXPECT_EQ(view->selectedTag(0), 0);
    EXPECT_EQ(view->highlightCount(0), 1);
    // Reads the file again before the check, so a path held in memory alone would not pass.
    UserSettings::instance().reload();
    EXPECT_EQ(UserSettings::instance().getString(SettingsManager::kCustomGameBackground), path)
        << "flushed, not only in memory";

    // An empty path names no picture and changes nothing.
    tapTile(view, 0, 9);
    director()->customEvents().dispatch(CustomView::kPickerEvent, std::string());
    EXPECT_EQ(view->selectedTag(0), 9);
    EXPECT_EQ(UserSettings::instance().getString(SettingsManager::kCustomGameBackground), path);

    // Closing keeps the recorded photo but not the choice of it.
    director()->customEvents().dispatch(CustomView::kPickerEvent, path + "2");
    tapNamed(view, "closeBtn");
    // The photo's path and the choice of tile 0 are stored at different times: the path when the
    // event arrives, the choice on confirm. After closing, the path is there and the choice is
    // not.
    EXPECT_EQ(storedInt(kKeys[0], -5), -5);
    EXPECT_EQ(UserSettings::instance().getString(SettingsManager::kCustomGameBackground), path + "2");
    EXPECT_EQ(director()->customEvents().listenerCount(CustomView::kPickerEvent), 0);

    // A photo that arrives after the screen has gone is not recorded.
    director()->customEvents().dispatch(CustomView::kPickerEvent, std::string("/late.png"));
    EXPECT_EQ(UserSettings::instance().getString(SettingsManager::kCustomGameBackground), path + "2");
    director()->step(1.0 / 30.0);
}

TEST_F(CustomViewTest, ConfirmingThePhotoAnnouncesTheBackgroundEveryTime) {
    // The first round chooses the photo and stores tile 0. In the second the stored number is
    // already 0 and nothing new is picked, yet confirming must still post the event: the number 0
    // says that a photo is used, not which one.
    for (int round = 0; round < 2; ++round) {
        EventRecorder recorder;
        CustomView* view = open();
        ASSERT_NE(view, nullptr);
        if (round == 0)
            director()->customEvents().dispatch(CustomView::kPickerEvent, std::string("/photo.png"));
        else
            EXPECT_EQ(view->selectedTag(0), 0) << "the stored photo choice is highlighted";
        tapNamed(view, "setBtn");
        EXPECT_EQ(recorder.events, std::vector<SEvent>{SEvent::GameBgSet}) << "round " << round;
        EXPECT_EQ(storedInt(kKeys[0], -5), 0);
        director()->step(1.0 / 30.0);
    }
}

TEST_F(CustomViewTest, TheViewListensForPhotosOnlyWhileInTheScene) {
    CustomView* view = CustomView::create();
    ASSERT_NE(view, nullptr);
    // Holds the view through both removals, which would otherwise leave it without an owner while
    // the test goes on using it.
    view->retain();
    EXPECT_EQ(director()->customEvents().listenerCount(CustomView::kPickerEvent), 0);
    scene_->addChild(view);
    EXPECT_EQ(director()->customEvents().listenerCount(CustomView::kPickerEvent), 1);
    view->removeFromParent();
    EXPECT_EQ(director()->customEvents().listenerCount(CustomView::kPickerEvent), 0);
    // Entering again listens once, not twice.
    scene_->addChild(view);
    EXPECT_EQ(director()->customEvents().listenerCount(CustomView::kPickerEvent), 1);
    view->removeFromParent();
    view->release();
}

// Every language's tab labels fit their tabs, and the confirm label fits its button.
TEST_F(CustomViewTest, TextsFitInEveryLanguage) {
    for (const char* language : screenstest::kLanguages) {
        // The language must be set before the view is created, since its labels get their texts
        // while it is being built. The view is measured without being put on the scene.
        i18n::I18nManager::getInstance()->setLanguage(language);
        CustomView* view = CustomView::create();
        ASSERT_NE(view, nullptr);
        for (int i = 0; i < CustomView::kTabCount; ++i) {
            const Node* label = view->tab(i)->childByName("txt");
            EXPECT_LE(label->contentSize().width, view->tab(i)->contentSize().width - 20) << language << " " << i;
        }
        const Node* confirm = view->panel()->childByName("setBtn");
        // Leaves 254 units for the label, a margin of 15 on either side of a width of 284.
        EXPECT_LE(confirm->childByName("txt")->contentSize().width, 284 - 30) << language;
    }
}


namespace screenstest {

// The card-back tab's choice that the second picture shows.
void CustomScreen::preparePicture() {
    // Has to run before the screen is created to have an effect, because the highlight follows the
    // stored value at that time.
    UserSettings::instance().setInt(kKeys[2], 4);
}

// The left edge of the default background's frame, 4 units inside its outline: gold.
void CustomScreen::checkPicture(View* view, const Frame& frame) {
    // Child 1 of the first row is tile 1, the default background. Its highlight is visible as long
    // as no other background has been stored.
    const Node* light = view->list(0)->itemAt(0)->children()[1]->childByName("light");
    ASSERT_TRUE(light->isVisible());
    // Node coordinates start at the lower left corner, so this is a point 4 units in and half way
    // up. It goes through world space because the frame is read in screen terms.
    const unsigned char* gold = frame.at(light->convertToWorldSpace(engine::Vec2(4, light->contentSize().height / 2)));
    EXPECT_GT(gold[0], 150) << "the gold frame";
    // Red above blue rules out a white or grey pixel, which would pass the brightness check on its
    // own.
    EXPECT_LT(gold[2], gold[0]) << "the gold frame";
}

std::string CustomScreen::turnPage(View* view) {
    // Opens the card backs, the tab for which preparePicture stored tile 4.
    view->show(2);
    return "-backs";
}

} // namespace screenstest
