/*
 * Builds the statistics pop-up and fills its value labels from the stored draw-one and draw-three
 * statistics. Building finds the labels once and keeps them in two arrays; each later refresh
 * reads the statistics again and writes through those pointers. Row names, title keys, label
 * arrays and formatted values share one index order, so a change to one must be made in all.
 */
#include "screens/StatsView.h"

#include "services/i18n/I18nManager.h"
#include "session/TimeConverter.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextWidget.h"
#include "screens/VisibleRect.h"
#include "screens/WidgetLookup.h"
#include "storage/JSONStorage.h"
#include "storage/Stats.h"

#include <cstdint>
#include <cstdio>

using engine::Button;
using engine::Node;
using engine::TextWidget;
using engine::TouchEventType;
using engine::Widget;

const char* const StatsView::kRowNames[kValueCount] = {"won",      "lost",       "bestScore",
                                                         "bestTime", "leastMoves", "gamesPlayed"};

const char* const StatsView::kRowTitleKeys[kValueCount] = {"win",       "lost",       "best_points",
                                                             "best_time", "best_moves", "total_games"};

using screens::localised;
using screens::setTextOf;
using screens::textNamed;

namespace {

// Appended to a row name to reach its draw-three twin: "won" becomes "won_0".
constexpr const char* kDrawThreeSuffix = "_0";

// The longest 64-bit value takes 20 characters with its sign, so the buffer has room to spare.
std::string decimal(int64_t n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(n));
    return buffer;
}

} // namespace

StatsView* StatsView::create() {
    return createBuilt<StatsView>();
}

// Only a missing panel or list fails the build. A missing row leaves a null label, which showStats
// skips, and a missing reset button is tolerated.
bool StatsView::initUI() {
    if (!setUpPanel(kLayoutFile, "statstitle"))
        return false;
    listView_ = setUpPanelList();
    if (!listView_)
        return false;
    for (int i = 0; i < kValueCount; ++i) {
        drawOneValues_[i] = textNamed(listView_->itemByName(kRowNames[i]), "value_txt");
        drawThreeValues_[i] =
            textNamed(listView_->itemByName(std::string(kRowNames[i]) + kDrawThreeSuffix), "value_txt");
    }
    setTexts();
    if (Button* reset = dynamic_cast<Button*>(listView_->itemByName("resetBtn"))) {
        reset->setTouchHandler(itemHandler());
        setTextOf(reset, "txt", localised("reset_stats"));
    }
    // Must follow the label look-up above, since it writes through the stored pointers.
    updateStats();
    return true;
}

void StatsView::setTexts() {
    setTextOf(listView_->itemByName("drawOne"), "title", localised("menu_draw1"));
    setTextOf(listView_->itemByName("drawThree"), "title", localised("menu_draw3"));
    for (int i = 0; i < kValueCount; ++i) {
        const std::string& title = localised(kRowTitleKeys[i]);
        setTextOf(listView_->itemByName(kRowNames[i]), "title", title);
        setTextOf(listView_->itemByName(std::string(kRowNames[i]) + kDrawThreeSuffix), "title", title);
    }
}

void StatsView::updateStats() {
    Stats drawOne;
    JSONStorage::loadOrCreateStats(false, drawOne);
    showStats(drawOne, drawOneValues_);
    Stats drawThree;
    JSONStorage::loadOrCreateStats(true, drawThree);
    showStats(drawThree, drawThreeValues_);
}

void StatsView::showStats(const Stats& stats, TextWidget* const* labels) {
    // In kRowNames order. Lost games are not read from a count of their own but derived as played
    // minus won, so 5 played and 3 won show 2.
    const std::string values[kValueCount] = {
        wonText(stats),
        decimal(static_cast<int64_t>(stats.getGamesPlayed()) - stats.getGamesWon()),
        decimal(stats.getBestPoints()),
        TimeConverter::timeToString(stats.getBestTime()),
        decimal(stats.getBestMoves()),
        decimal(stats.getGamesPlayed()),
    };
    for (int i = 0; i < kValueCount; ++i)
        if (labels[i])
            labels[i]->setText(values[i]);
}

// The division drops the fraction: 2 won of 3 gives 200 / 3 = 66. With no games played the share
// is left out, which also avoids dividing by zero.
std::string StatsView::wonText(const Stats& stats) {
    const int64_t won = stats.getGamesWon();
    const int64_t played = stats.getGamesPlayed();
    if (played <= 0)
        return decimal(won);
    // In 64 bits: a hundred times a large count does not fit in 32.
    return decimal(won) + "(" + decimal(won * 100 / played) + " %)";
}

// An index outside 0 to 5 gives null, as does a row whose label was not found.
TextWidget* StatsView::valueText(bool drawThree, int index) const {
    if (index < 0 || index >= kValueCount)
        return nullptr;
    return drawThree ? drawThreeValues_[index] : drawOneValues_[index];
}

void StatsView::onItemAction(engine::Object* sender, TouchEventType type) {
    if (type != TouchEventType::Ended)
        return;
    const Node* node = dynamic_cast<Node*>(sender);
    if (!node)
        return;
    if (node->name() == "closeBtn") {
        dismiss();
    } else if (node->name() == "resetBtn") {
        JSONStorage::delStatsFile();
        // Reads the statistics again after the deletion, so the open panel doesn't keep showing
        // the old numbers.
        updateStats();
    }
}
