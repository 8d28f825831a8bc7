#include "screens/GameSubPopView.h"

#include "services/LocalInfo.h"
#include "engine/actions/CallBack.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "screens/GameMenuHost.h"
#include "screens/HelpView.h"
#include "screens/VisibleRect.h"
#include "screens/WidgetLookup.h"

#include <algorithm>
#include <vector>

using engine::ListView;
using engine::TouchEventType;
using engine::Vec2;
using engine::Widget;

using screens::localised;
using screens::setTextOf;

GameSubPopView* GameSubPopView::create(GameMenuHost* host) {
    GameSubPopView* view = engine::createInitialised<GameSubPopView>();
    if (!view || !view->listView_)
        // The view is in the autorelease pool, which frees it when nobody takes it.
        return nullptr;
    view->host_ = host;
    return view;
}

bool GameSubPopView::initUI() {
    Widget* root = addScreenLayout(kLayoutFile);
    listView_ = root ? dynamic_cast<ListView*>(root->childByName("listview")) : nullptr;
    if (!listView_)
        return false;
    listView_->setScrollBarEnabled(false);
    return true;
}

void GameSubPopView::show(bool drawThree, bool canReplay, const std::string& dealNumber) {
    if (!listView_)
        return;
    drawThree_ = drawThree;
    canReplay_ = canReplay;
    chosen_ = false;
    closing_ = false;
    listView_->removeAllItems();

    struct Entry {
        int tag;
        const char* key;
    };
    std::vector<Entry> entries = {{kDrawOneTag, "menu_draw1"}, {kDrawThreeTag, "menu_draw3"}, {kNewGameTag, "menu_new"}};
    if (canReplay)
        entries.push_back({kReplayTag, "menu_replay"});
    entries.push_back({kDealNumberTag, "menu_deal_number"});
    entries.push_back({kHelpTag, HelpView::kTitleKey});
    entries.push_back({kCancelTag, "custom_cancel"});
    const int count = static_cast<int>(entries.size());
    for (const Entry& entry : entries) {
        // "Deal Number 31 415 926 535…": the entry that opens the dialog shows this deal's number.
        const bool numbered = entry.tag == kDealNumberTag && !dealNumber.empty();
        addEntry(entry.tag, numbered ? localised("deal_number_title") + " " + dealNumber + "\u2026" : localised(entry.key),
                 count);
    }

    // From just below the bottom edge up to it.
    listView_->stopAllActions();
    listView_->setPositionY(-listView_->contentSize().height);
    listView_->runAction(
        engine::MoveTo::create(kSlideDuration, Vec2(listView_->positionX(), VisibleRect::getMinY())));
    fitToScreen();
}

void GameSubPopView::fitToScreen() {
    // As wide as the screen, unless that would make it too tall for a wide screen.
    const engine::Size visible = engine::Director::instance()->visibleSize();
    const engine::Size own = listView_->contentSize();
    float scale = own.width > 0 ? visible.width / own.width : 1.0f;
    if (own.height > 0)
        scale = std::min(scale, visible.height * kMostHeightShare / own.height);
    listView_->setScale(scale);
}

bool GameSubPopView::addEntry(int tag, const std::string& label, int count) {
    // A fresh copy of the entry for every place; the loaded file itself is not kept.
    Widget* file = engine::LayoutLoader::load(kItemFile);
    Widget* model = file ? dynamic_cast<Widget*>(file->childByName("item")) : nullptr;
    Widget* entry = model ? model->clone() : nullptr;
    if (!entry)
        return false;
    entry->setTag(tag);
    entry->setTouchEnabled(true);
    entry->setTouchHandler([this](Widget* sender, TouchEventType type) { onItemAction(sender, type); });
    // The mode in force is greyed, and still takes touches.
    if (tag == (drawThree_ ? kDrawThreeTag : kDrawOneTag))
        entry->setColor(kCurrentModeColor);
    setTextOf(entry, "txt", label);
    listView_->pushBackItem(entry);
    const engine::Size size = entry->contentSize();
    listView_->setContentSize(engine::Size(size.width, size.height * count + kEntryGap * count - kEntryGap));
    return true;
}

void GameSubPopView::onItemAction(engine::Object* sender, TouchEventType type) {
    if (type != TouchEventType::Ended)
        return;
    const Widget* entry = dynamic_cast<Widget*>(sender);
    // Once an entry is chosen the menu is on its way out: a second choice would, for one, deal
    // twice.
    if (!entry || entry->name() != "item" || chosen_)
        return;
    chosen_ = true;
    choose(entry->tag());
    slideOut();
}

void GameSubPopView::choose(int tag) {
    if (!host_)
        return;
    switch (tag) {
    case kDrawOneTag:
        LocalInfo::logEvent("btnDraw1");
        host_->setDrawThree(false);
        break;
    case kDrawThreeTag:
        LocalInfo::logEvent("btnDraw3");
        host_->setDrawThree(true);
        break;
    case kNewGameTag:
        startNewGame(host_);
        break;
    case kReplayTag:
        LocalInfo::logEvent("btnReplay");
        host_->resetFoundationStreak();
        host_->replay();
        host_->requestAdvertisement();
        break;
    case kDealNumberTag:
        host_->askForDealNumber();
        break;
    case kHelpTag:
        host_->openHelp();
        break;
    default:
        break;
    }
}

Widget* GameSubPopView::entryWithTag(int tag) const {
    if (!listView_)
        return nullptr;
    for (Widget* entry : listView_->items())
        if (entry->tag() == tag)
            return entry;
    return nullptr;
}

void GameSubPopView::startNewGame(GameMenuHost* host) {
    if (!host)
        return;
    LocalInfo::logEvent("btnNewGame");
    host->resetFoundationStreak();
    host->newGame();
    const int started = host->menuNewGameCount() + 1;
    host->setMenuNewGameCount(started);
    // The first new game after start-up or a win goes without an advertisement.
    if (started >= 2)
        host->requestAdvertisement();
}

void GameSubPopView::onBackKey() {
    slideOut();
}

void GameSubPopView::onScreenResized() {
    BaseView::onScreenResized();
    if (!listView_)
        return;
    if (closing_) {
        dismiss();
        return;
    }
    listView_->stopAllActions();
    listView_->setPositionY(VisibleRect::getMinY());
    fitToScreen();
}

bool GameSubPopView::onTouchBegan(engine::Touch* /*touch*/) {
    slideOut();
    return true;
}

void GameSubPopView::slideOut() {
    if (!listView_) {
        dismiss();
        return;
    }
    // Cuts an unfinished slide short and goes down from where the menu is now.
    closing_ = true;
    listView_->stopAllActions();
    const float below = -(listView_->contentSize().height * listView_->scale());
    listView_->runAction(engine::Sequence::create(
        engine::MoveTo::create(kSlideDuration, Vec2(listView_->positionX(), below)),
        engine::CallBack::create([this] { dismiss(); })));
}

void GameSubPopView::dismiss() {
    removeFromParent(true);
}
