/*
 * Runs the panel shown after a win: it fades in while the results count up, then records blink and
 * the falling cards are started. showWinView() starts two independent chains, the fade on winView_
 * and the count on winViewContent_, where updateResult() schedules itself again until
 * finishCount(). hideWinView() fades the panel out, and hidden() then ends the count and the
 * blinking. The callbacks hold a plain pointer to this manager, so the destructor stops both
 * chains before it releases the table area.
 */
#include "screens/StatsManager.h"

#include "engine/actions/CallBack.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TintTo.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextWidget.h"
#include "model/STable.h"
#include "screens/WidgetLookup.h"
#include "session/TimeConverter.h"
#include "storage/JSONStorage.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using engine::Node;
using engine::TextWidget;

using screens::localised;
using screens::textNamed;

namespace {

std::string decimal(int n) {
    // The longest int, "-2147483648", takes 11 characters and the closing zero, so 16 bytes are
    // enough.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", n);
    return buffer;
}

void setText(TextWidget* text, const std::string& value) {
    if (text)
        text->setText(value);
}

} // namespace

StatsManager::StatsManager(Node* tableArea, float d, FallingCards fallingCards, Opened opened)
    : tableArea_(tableArea), d_(d), fallingCards_(std::move(fallingCards)), opened_(std::move(opened)) {
    // Without a table area the node pointers stay null, and the methods that use them do nothing.
    if (!tableArea_)
        return;
    // The panel's actions call back into this manager: keep its nodes alive until it goes.
    tableArea_->retain();
    winView_ = tableArea_->childByName("winView");
    winViewContent_ = winView_ ? winView_->childByName("winViewContent") : nullptr;
    if (winView_)
        winView_->setLocalZOrder(1);
    // The title of the best column sits in a row of its own; the three result rows hold only their
    // best values.
    bestTitleText_ = textNamed(winViewContent_ ? winViewContent_->childByName("winTitleRow") : nullptr, "winRowBest");
    score_ = findRow("winScoreRow", "score_points");
    time_ = findRow("winTimeRow", "score_time");
    moves_ = findRow("winMovesRow", "score_moves");
    screens::setTextOf(winViewContent_, "winHeadline", localised("win_title"));
}

StatsManager::~StatsManager() {
    if (!tableArea_)
        return;
    // No step of the count or fade may reach a manager that is gone.
    if (winView_)
        winView_->stopAllActions();
    if (winViewContent_)
        winViewContent_->stopAllActions();
    // Pairs with the retain() in the constructor and comes last, since it may free the nodes used
    // above.
    tableArea_->release();
}

// Parts the layout lacks are null in the row; setText() and the blinking skip them.
StatsManager::Row StatsManager::findRow(const char* name, const char* labelKey) const {
    Node* row = winViewContent_ ? winViewContent_->childByName(name) : nullptr;
    Row found{textNamed(row, "winRowProperty"), textNamed(row, "winRowValue"), textNamed(row, "winRowBest")};
    setText(found.label, localised(labelKey));
    return found;
}

void StatsManager::showWinView(const STable* table) {
    if (!table || !winView_)
        return;
    panelHidden_ = false;
    winView_->stopAllActions();
    winView_->setOpacity(0);
    winView_->setVisible(true);
    // The fade ends at the panel's resting opacity: fading to full and then dropping back
    // would make the pile outlines behind the ribbon vanish and come back, a flicker.
    winView_->runAction(engine::Sequence::create(engine::FadeTo::create(2 * d_, kOpenOpacity),
                                                 engine::CallBack::create([this] { opened(); })));

    // The results are copied, so the later steps of the count do not need the table.
    resultPoints_ = table->getPoints();
    resultMoves_ = table->getMoveCount();
    resultTime_ = table->getTime();
    stats_ = Stats();
    // The statistics are kept per draw mode. They must already include this win: finishCount()
    // finds a record by equality, and a new best that was not yet stored would not match.
    JSONStorage::loadOrCreateStats(table->isDrawThree(), stats_);
    // The first win has nothing to compare with: no best column.
    const bool bests = stats_.getGamesWon() > 1;
    setText(bestTitleText_, bests ? localised("score_best") : std::string());
    setText(score_.best, bests ? decimal(stats_.getBestPoints()) : std::string());
    setText(moves_.best, bests ? decimal(stats_.getBestMoves()) : std::string());
    setText(time_.best, bests ? TimeConverter::timeToString(stats_.getBestTime()) : std::string());

    // Cleared before updateResult(), which would otherwise show one step and schedule no other.
    countStopped_ = false;
    progress_ = 1.0f;
    // A count left over from an earlier opening must not step this one.
    if (winViewContent_)
        winViewContent_->stopAllActions();
    updateResult();
}

// One step of the count. Exactly 100 percent is still shown as a step; the next one passes 100 and
// goes to finishCount().
void StatsManager::updateResult() {
    progress_ += kPercentStep;
    if (progress_ > 100.0f) {
        finishCount();
        return;
    }
    showValues(progress_);
    // The count runs on the rows, not on the panel, so that the fade-out does not stop it.
    if (!countStopped_ && winViewContent_)
        winViewContent_->runAction(engine::Sequence::create(engine::Delay::create(kStepWait),
                                                            engine::CallBack::create([this] { updateResult(); })));
}

// Fractions are cut off: at 50 percent, 745 points give 372.5 and show as 372.
void StatsManager::showValues(float percent) {
    setText(score_.value, decimal(static_cast<int>(percent * resultPoints_ / 100.0f)));
    setText(moves_.value, decimal(static_cast<int>(percent * resultMoves_ / 100.0f)));
    setText(time_.value, TimeConverter::timeToString(static_cast<int64_t>(percent * resultTime_ / 100.0f)));
}

void StatsManager::finishCount() {
    // The exact results are written here, free of the rounding of the percentages.
    setText(score_.value, decimal(resultPoints_));
    setText(moves_.value, decimal(resultMoves_));
    setText(time_.value, TimeConverter::timeToString(resultTime_));
    // When the count ends after hideWinView() was called, the final values are set but nothing
    // blinks and no cards fall.
    if (panelHidden_)
        return;
    // Equalling an older best counts as a record too.
    const bool bestPoints = stats_.getBestPoints() == resultPoints_;
    const bool bestTime = stats_.getBestTime() == resultTime_;
    const bool bestMoves = stats_.getBestMoves() == resultMoves_;
    float fallDelay = 0.0f;
    if (stats_.getGamesWon() > 1 && (bestPoints || bestTime || bestMoves)) {
        const std::pair<bool, const Row*> rows[] = {{bestPoints, &score_}, {bestTime, &time_}, {bestMoves, &moves_}};
        for (const auto& row : rows) {
            if (!row.first)
                continue;
            for (TextWidget* text : {row.second->label, row.second->value, row.second->best})
                if (text)
                    runColorAction(text);
        }
        // The cards fall once half of the blinking is over.
        fallDelay = 4 * d_;
    }
    if (fallingCards_)
        fallingCards_(fallDelay);
}

// Each blink goes to green and back to white, d_ seconds each way, so the text ends in the white
// that stopBlinks() also restores.
void StatsManager::runColorAction(Node* node) {
    if (!node)
        return;
    std::vector<engine::Action*> steps;
    for (int i = 0; i < kBlinkCount; ++i) {
        steps.push_back(engine::TintTo::create(d_, 0, 255, 0));
        steps.push_back(engine::TintTo::create(d_, 255, 255, 255));
    }
    node->runAction(engine::Sequence::create(steps));
}

// Reached only when the fade-in runs to its end: hideWinView() stops that sequence, and opened_ is
// then not called for this opening.
void StatsManager::opened() {
    winView_->setOpacity(kOpenOpacity);
    if (opened_)
        opened_();
}

void StatsManager::hideWinView() {
    // Set before the fade-out because the count goes on meanwhile and may reach finishCount().
    panelHidden_ = true;
    if (!winView_)
        return;
    winView_->stopAllActions();
    winView_->runAction(
        engine::Sequence::create(engine::FadeOut::create(d_), engine::CallBack::create([this] { hidden(); })));
}

void StatsManager::hidden() {
    winView_->setVisible(false);
    // A step already waiting still runs once, but it schedules no further one.
    countStopped_ = true;
    stopBlinks();
}

void StatsManager::stopBlinks() {
    for (const Row* row : {&score_, &time_, &moves_})
        for (TextWidget* text : {row->label, row->value, row->best})
            if (text) {
                // The tint is stopped before the colour is set; a running one would overwrite the
                // white, and one stopped halfway leaves a shade of green.
                text->stopAllActions();
                text->setColor(engine::Rgb8::white());
            }
}

void StatsManager::centerWinViewContent(float panelAnchorY) {
    // Only the height changes; the horizontal place stays as it was.
    if (winViewContent_)
        winViewContent_->setPositionY(panelAnchorY - kContentBelowAnchor);
}
