/*
 * Keeps the player's pending choices in the tiles themselves: a tile's tag is its index, and its
 * visible "light" child marks it as chosen, so highlight writes a choice and selectedTag reads it
 * back. The constant tables, tabs_ and lists_ all share one index, the tile kind. initUI builds
 * the tiles and lights the stored choices, touches then arrive through onItemAction, and confirm
 * writes the chosen indexes to the settings and posts the changes. A photo's path takes another
 * way: onPhotoSaved stores it as soon as it arrives. Pictures may be decoded before a view exists,
 * and show and the destructor let go of what was not used.
 */
#include "screens/CustomView.h"

#include "services/PickedPicture.h"

#include "services/LocalInfo.h"
#include "services/i18n/I18nManager.h"
#include "session/GameEvent.h"
#include "engine/director/Director.h"
#include "engine/events/CustomEvent.h"
#include "engine/render/PicturesAhead.h"
#include "engine/render/TextureCache.h"
#include "engine/settings/UserSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextWidget.h"
#include "screens/VisibleRect.h"
#include "screens/WidgetLookup.h"
#include "storage/ResourcePaths.h"
#include "storage/SettingsManager.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

using engine::ImageWidget;
using engine::ListView;
using engine::Node;
using engine::Rgba8;
using engine::Size;
using engine::TextWidget;
using engine::TouchEventType;
using engine::Vec2;
using engine::Widget;

const int CustomView::kTileCounts[kTabCount] = {ResourcePaths::gameBackgroundCount, ResourcePaths::cardFaceCount,
                                                ResourcePaths::cardBackgroundCount};

const char* const CustomView::kTileNames[kTabCount] = {"tab0Item", "tab1Item", "tab2Item"};

using screens::localised;
using screens::setTextOf;
using screens::textNamed;

namespace {

constexpr const char* kLightName = "light";
constexpr const char* kTabSelected = "gameRes/tab_select.png";
constexpr const char* kTabUnselected = "gameRes/tab_unselect.png";
constexpr const char* kTallLight = "gameRes/bg_light.png";
constexpr const char* kWideLight = "gameRes/bg_light1.png";
const Rgba8 kActiveTabInk(255, 255, 255, 255);
const Rgba8 kIdleTabInk(7, 88, 164, 255);
constexpr float kLightMargin = 15.0f;

// These names count from 1 and kTileNames from 0, so index 0 pairs the tab "tab1" with the tiles
// "tab0Item".
const char* const kTabNames[CustomView::kTabCount] = {"tab1", "tab2", "tab3"};
const char* const kTabTitleKeys[CustomView::kTabCount] = {"settings_gamebg", "settings_cardface",
                                                          "settings_cardbg"};
// initUI and confirm must read a setting with the same key and default. Otherwise a setting that
// was never stored would look changed on confirming.
const char* const kSettingKeys[CustomView::kTabCount] = {
    SettingsManager::kGameBackground, SettingsManager::kCardFace, SettingsManager::kCardBackground};
const int kSettingDefaults[CustomView::kTabCount] = {SettingsManager::kGameBackgroundDefault,
                                                     SettingsManager::kCardFaceDefault,
                                                     SettingsManager::kCardBackgroundDefault};
const SEvent kChangeEvents[CustomView::kTabCount] = {SEvent::GameBgSet, SEvent::CardFaceSet, SEvent::CardBgSet};

// The tile sizes of the three kinds, and the rows that hold them: rows of three tall tiles
// (placed at the given fractions of the row's width) or of one wide face-style tile.
const Size kTileSizes[CustomView::kTabCount] = {Size(170, 300), Size(320, 230), Size(144, 222)};
const Size kRowSizes[CustomView::kTabCount] = {Size(640, 330), Size(640, 260), Size(640, 252)};
// Fractions of the row's width for tile centres. In a 640 wide row 0.18 gives 115.2, so a 170 wide
// tile spans 30.2 to 200.2, and the middle one starts at 235.
const float kColumnsBackground[3] = {0.18f, 0.5f, 0.82f};
const float kColumnsCardBack[3] = {0.2f, 0.5f, 0.8f};
const float kColumnsFace[1] = {0.5f};

// The face-style tile: two previews side by side with a gap between them.
const Size kFacePreviewSize(150, 230);
// Centres of the 150 wide previews: the first spans 0 to 150 and the second 170 to 320, which
// fills the 320 wide tile and leaves a gap of 20.
constexpr float kFirstPreviewX = 75.0f;
constexpr float kSecondPreviewX = 245.0f;

// Makes an image of a set size whatever its picture measures. If the file gives no widget, an
// empty one takes its place, so a tile keeps its room in the row and can still be touched.
ImageWidget* fixedImage(const char* file, const Size& size) {
    ImageWidget* image = ImageWidget::create(file);
    if (!image)
        image = ImageWidget::create();
    if (!image)
        return nullptr;
    // Adapting is switched off before the size is set, so that the picture's own size does not
    // replace it.
    image->setAdaptToPicture(false);
    image->setContentSize(size);
    return image;
}

// Calls fn on every tile of a list, row by row.
template <class Fn>
void forEachTile(const ListView* list, Fn fn) {
    if (!list)
        return;
    // Treats every child of a row as a tile, so fillLists must add nothing else to the rows.
    for (Widget* row : list->items())
        for (Node* tile : row->children())
            fn(tile);
}

} // namespace

CustomView* CustomView::create() {
    return createBuilt<CustomView>();
}

bool CustomView::initUI() {
    // The order matters: findNodes looks inside panel(), which is null until setUpPanel has found
    // it.
    if (!setUpPanel(kLayoutFile, "custom") || !findNodes())
        return false;
    const Widget::TouchHandler handler = itemHandler();
    // The cast needs no check here because findNodes has already made the same one.
    dynamic_cast<Widget*>(panel()->childByName("setBtn"))->setTouchHandler(handler);
    for (ImageWidget* tab : tabs_) {
        tab->setTouchEnabled(true);
        tab->setTouchHandler(handler);
    }
    for (ListView* list : lists_)
        list->setScrollBarEnabled(false);
    setTexts();
    fillLists();

    engine::UserSettings& settings = engine::UserSettings::instance();
    // Needs the filled lists, since the highlight is a child of a tile. A stored value that no
    // tile carries lights nothing, and selectedTag then gives 0.
    for (int i = 0; i < kTabCount; ++i)
        highlight(i, settings.getInt(kSettingKeys[i], kSettingDefaults[i]));
    selectTab(0);
    return true;
}

bool CustomView::findNodes() {
    if (!dynamic_cast<Widget*>(panel()->childByName("setBtn")))
        return false;
    for (int i = 0; i < kTabCount; ++i) {
        char listName[16];
        std::snprintf(listName, sizeof listName, "listview%d", i + 1);
        tabs_[i] = dynamic_cast<ImageWidget*>(panel()->childByName(kTabNames[i]));
        lists_[i] = dynamic_cast<ListView*>(panel()->childByName(listName));
        // All tabs and lists are required, which lets the other methods use tabs_ and lists_
        // without null checks once the view is built.
        if (!tabs_[i] || !lists_[i])
            return false;
    }
    return true;
}

void CustomView::setTexts() {
    for (int i = 0; i < kTabCount; ++i)
        setTextOf(tabs_[i], "txt", localised(kTabTitleKeys[i]));
    setTextOf(panel()->childByName("setBtn"), "txt", localised("custom_sure"));
}

void CustomView::fillLists() {
    const float* columns[kTabCount] = {kColumnsBackground, kColumnsFace, kColumnsCardBack};
    // Each number must equal the length of the matching columns array, because the column index
    // runs up to it.
    const int perRow[kTabCount] = {3, 1, 3};
    for (int kind = 0; kind < kTabCount; ++kind) {
        const Size& rowSize = kRowSizes[kind];
        // first is the index of a row's leftmost tile. With three in a row, seven tiles would give
        // rows starting at 0, 3 and 6, the last holding one tile in the left column.
        for (int first = 0; first < kTileCounts[kind]; first += perRow[kind]) {
            Widget* row = Widget::create();
            if (!row)
                continue;
            row->setContentSize(rowSize);
            for (int column = 0; column < perRow[kind] && first + column < kTileCounts[kind]; ++column) {
                Widget* tile = buildItem(kind, first + column);
                // A tile that cannot be made leaves its place empty. The others keep their
                // position and tag, since both come from the index and not from a running count.
                if (!tile)
                    continue;
                tile->setPosition(rowSize.width * columns[kind][column], rowSize.height / 2);
                row->addChild(tile);
            }
            lists_[kind]->pushBackItem(row);
        }
    }
}

Widget* CustomView::buildItem(int kind, int k) {
    // kind is tested before k because it indexes kTileCounts.
    if (kind < 0 || kind >= kTabCount || k < 0 || k >= kTileCounts[kind])
        return nullptr;
    const Size& size = kTileSizes[kind];
    Widget* tile = nullptr;
    if (kind == kFaceKind) {
        tile = Widget::create();
        if (!tile)
            return nullptr;
        tile->setContentSize(size);
        const float previewX[2] = {kFirstPreviewX, kSecondPreviewX};
        for (int i = 0; i < 2; ++i) {
            // The preview table holds two pictures for each style, so style k uses entries 2k and
            // 2k + 1: style 2 shows entries 4 and 5.
            ImageWidget* preview = fixedImage(ResourcePaths::cardFacePreviewTiles[2 * k + i], kFacePreviewSize);
            if (!preview)
                continue;
            preview->setAnchorPoint(Vec2(0.5f, 0.5f));
            preview->setPosition(previewX[i], size.height / 2);
            tile->addChild(preview);
        }
    } else {
        const char* picture =
            kind == kBackgroundKind ? ResourcePaths::gameBackgroundTiles[k] : ResourcePaths::cardBackgroundTiles[k];
        tile = fixedImage(picture, size);
        if (!tile)
            return nullptr;
    }
    // onItemAction recognises the kind by this name and the choice by the tag, and confirm stores
    // the tag as the setting's value.
    tile->setName(kTileNames[kind]);
    tile->setTag(k);
    tile->setAnchorPoint(Vec2(0.5f, 0.5f));
    tile->setTouchEnabled(true);
    tile->setTouchHandler(itemHandler());

    // The margin is the total for both sides. Around a 170 by 300 tile the light is 185 by 315
    // and, being centred, stands out 7.5 on every side.
    ImageWidget* light = fixedImage(kind == kFaceKind ? kWideLight : kTallLight,
                                    Size(size.width + kLightMargin, size.height + kLightMargin));
    if (light) {
        light->setName(kLightName);
        light->setAnchorPoint(Vec2(0.5f, 0.5f));
        light->setPosition(size.width / 2, size.height / 2);
        // Starts hidden because a visible light means "chosen"; highlight switches it on.
        light->setVisible(false);
        tile->addChild(light);
    }
    return tile;
}

void CustomView::show(int tab) {
    if (tab < 0 || tab >= kTabCount || !isBuilt())
        return;
    selectTab(tab);
    // The tiles decoded ahead for the other tabs would wait in memory for a touch on their
    // tab: they go, and are decoded when that tab is first shown.
    std::vector<std::string> others;
    // The highlight of the opened tab is spared even where another tab lists it too. Opening tab 0
    // drops the face and card-back tiles and the wide light but keeps the tall one, which tab 2
    // shares; opening tab 1 drops the tall one.
    for (int other = 0; other < kTabCount; ++other)
        if (other != tab)
            for (const std::string& picture : tabPictures(other))
                if (picture != (tab == kFaceKind ? kWideLight : kTallLight))
                    others.push_back(picture);
    engine::PicturesAhead::drop(others);
}

std::vector<std::string> CustomView::tabPictures(int tab) {
    std::vector<std::string> pictures;
    if (tab == kBackgroundKind) {
        pictures.push_back(kTallLight);
        pictures.insert(pictures.end(), std::begin(ResourcePaths::gameBackgroundTiles),
                        std::end(ResourcePaths::gameBackgroundTiles));
    } else if (tab == kFaceKind) {
        pictures.push_back(kWideLight);
        pictures.insert(pictures.end(), std::begin(ResourcePaths::cardFacePreviewTiles),
                        std::end(ResourcePaths::cardFacePreviewTiles));
    } else if (tab == kCardBackKind) {
        pictures.push_back(kTallLight);
        pictures.insert(pictures.end(), std::begin(ResourcePaths::cardBackgroundTiles),
                        std::end(ResourcePaths::cardBackgroundTiles));
    }
    return pictures;
}

void CustomView::selectTab(int index) {
    // Every tab is set again, so the previously active one need not be remembered.
    for (int i = 0; i < kTabCount; ++i) {
        const bool active = i == index;
        tabs_[i]->loadPicture(active ? kTabSelected : kTabUnselected);
        if (TextWidget* label = dynamic_cast<TextWidget*>(tabs_[i]->childByName("txt")))
            label->setTextColor(active ? kActiveTabInk : kIdleTabInk);
        // A hidden list keeps its tiles and their lights, so choices made on other tabs survive
        // switching and confirm can read all three.
        lists_[i]->setVisible(active);
    }
}

// One pass lights the matching tile and darkens the rest. As the tags in a list differ, at most
// one light stays on. The caller must pass a valid tab, for it is not checked here.
void CustomView::highlight(int tab, int tag) {
    forEachTile(lists_[tab], [tag](Node* tile) {
        if (Node* light = tile->childByName(kLightName))
            light->setVisible(tile->tag() == tag);
    });
}

ImageWidget* CustomView::tab(int index) const {
    return index >= 0 && index < kTabCount ? tabs_[index] : nullptr;
}

ListView* CustomView::list(int index) const {
    return index >= 0 && index < kTabCount ? lists_[index] : nullptr;
}

// Looks at the lights and not at the settings, so it gives the pending choice, which may differ
// from the stored one until confirm runs.
int CustomView::selectedTag(int tab) const {
    if (tab < 0 || tab >= kTabCount)
        return 0;
    int chosen = 0;
    forEachTile(lists_[tab], [&chosen](Node* tile) {
        const Node* light = tile->childByName(kLightName);
        if (light && light->isVisible())
            chosen = tile->tag();
    });
    return chosen;
}

int CustomView::highlightCount(int tab) const {
    if (tab < 0 || tab >= kTabCount)
        return 0;
    int count = 0;
    forEachTile(lists_[tab], [&count](Node* tile) {
        const Node* light = tile->childByName(kLightName);
        if (light && light->isVisible())
            ++count;
    });
    return count;
}

void CustomView::onItemAction(engine::Object* sender, TouchEventType type) {
    // Touches are also ignored until initUI has succeeded, because the handlers are attached
    // before the lists are filled.
    if (type != TouchEventType::Ended || !isBuilt())
        return;
    const Node* node = dynamic_cast<Node*>(sender);
    if (!node)
        return;
    const std::string& name = node->name();
    if (name == "closeBtn") {
        // Dismissing may free the view, so nothing may follow it but the return.
        dismiss();
        return;
    }
    if (name == "setBtn") {
        confirm();
        return;
    }
    // Names are compared whole, so the tab "tab1" and the tile "tab1Item" do not collide: the
    // first matches at index 0, the second at index 1.
    for (int i = 0; i < kTabCount; ++i) {
        if (name == kTabNames[i]) {
            selectTab(i);
            return;
        }
        if (name == kTileNames[i]) {
            // The gallery tile asks for a photo; the highlight moves only once one arrives.
            if (i == kBackgroundKind && node->tag() == 0)
                LocalInfo::getLocalPic(0);
            else
                highlight(i, node->tag());
            return;
        }
    }
}

// Goes through the three kinds one by one, so a single confirmation can post several events. With
// stored values 2, 0, 1 and choices 2, 3, 1, only the card face is written and announced.
void CustomView::confirm() {
    engine::UserSettings& settings = engine::UserSettings::instance();
    for (int i = 0; i < kTabCount; ++i) {
        const int chosen = selectedTag(i);
        const int stored = settings.getInt(kSettingKeys[i], kSettingDefaults[i]);
        // The player's own photo may have been replaced since it was chosen, so choosing it
        // always tells the table to load it again.
        const bool ownPhoto = i == kBackgroundKind && chosen == 0;
        if (chosen == stored && !ownPhoto)
            continue;
        // The value is stored and flushed before the event is posted, so whoever handles the event
        // reads the new choice.
        settings.setInt(kSettingKeys[i], chosen);
        settings.flush();
        GameEvent::post(kChangeEvents[i]);
    }
    // Comes last because the view may be gone afterwards.
    dismiss();
}

void CustomView::onEntryTransitionFinished() {
    BaseView::onEntryTransitionFinished();
    engine::CustomEventDispatcher& events = engine::Director::instance()->customEvents();
    // A view that enters again must not listen twice.
    events.removeListenersOf(this);
    // The final argument names the view as the listener's owner, which is how removeListenersOf
    // finds it. The photo requested in onItemAction comes back through this event.
    events.addListener(
        kPickerEvent, [this](engine::CustomEvent& event) { onPhotoSaved(event.text()); }, this);
}

CustomView::~CustomView() {
    // The tiles are children of this view, destroyed right after it and never drawn again,
    // those of tabs never shown included.
    dropDecodedAhead();
    // Dropping covers pictures that were decoded but not taken, and this loop those that became
    // textures. ownPictures lists a picture once, so none is released twice.
    for (const std::string& picture : ownPictures())
        engine::TextureCache::instance().release(picture);
}

void CustomView::decodeAhead() {
    engine::PicturesAhead::start(ownPictures());
}

void CustomView::dropDecodedAhead() {
    engine::PicturesAhead::drop(ownPictures());
}

std::vector<std::string> CustomView::ownPictures() {
    // In the order of the tabs; the tall highlight serves two of them.
    std::vector<std::string> pictures;
    // A repeated picture keeps its first place, so the tall light stays at the front with the
    // first tab and is skipped for the third.
    for (int tab = 0; tab < kTabCount; ++tab)
        for (const std::string& picture : tabPictures(tab))
            if (std::find(pictures.begin(), pictures.end(), picture) == pictures.end())
                pictures.push_back(picture);
    return pictures;
}

void CustomView::onExit() {
    // The listener holds a plain pointer to this view, so it must be gone before the view can be
    // destroyed.
    engine::Director::instance()->customEvents().removeAllListeners(kPickerEvent);
    BaseView::onExit();
}

void CustomView::onPhotoSaved(const std::string& path) {
    // An empty path names no picture; recording it would leave the table without a background.
    if (path.empty())
        return;
    engine::UserSettings& settings = engine::UserSettings::instance();
    // Stores the path alone. The background index stays as it was until confirm writes 0 for this
    // tile, so closing without confirming leaves the selected background index unchanged.
    settings.setString(SettingsManager::kCustomGameBackground, path);
    // The picture it replaces goes only once the new choice is on disk.
    if (settings.flush())
        PickedPicture::removeAllBut(path);
    // Runs even when the flush failed. In that case the older pictures are kept, since the
    // settings on disk may still name one of them.
    highlight(kBackgroundKind, 0);
}
