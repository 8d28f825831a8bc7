#pragma once

#include "storage/Stats.h"

#include <cstdint>
#include <functional>

namespace engine {
class Node;
class TextWidget;
}

class STable;

// The win panel over the table: this game's score, time and moves count up from zero beside
// the player's bests, a best this game reached blinks green, then the cards fall. It only reads
// the statistics: the game session counts the game.
class StatsManager {
public:
    // Starts the falling cards after a delay in seconds.
    using FallingCards = std::function<void(float startDelay)>;

    // Runs when the panel has faded in.
    using Opened = std::function<void()>;

    // The three texts of one result row.
    struct Row {
        engine::TextWidget* label = nullptr;
        engine::TextWidget* value = nullptr;
        engine::TextWidget* best = nullptr;
    };

    // The panel's opacity once open, of 255: the table shows faintly through it.
    static constexpr uint8_t kOpenOpacity = 242;

    // Percentage points the count-up advances a step, and the wait between steps (one frame).
    static constexpr float kPercentStep = 5.0f;
    static constexpr float kStepWait = 0.001f;

    // Times a best result blinks green and back.
    static constexpr int kBlinkCount = 4;

    // How far below the layout's panel anchor the panel's rows begin.
    static constexpr float kContentBelowAnchor = 50.0f;

    // A closed panel inside tableArea (the "effectsView" node, retained while the manager
    // lives); d is the base animation duration in seconds. The row labels are set at once.
    // Missing nodes leave their part of the panel out.
    StatsManager(engine::Node* tableArea, float d, FallingCards fallingCards, Opened opened);
    ~StatsManager();
    StatsManager(const StatsManager&) = delete;
    StatsManager& operator=(const StatsManager&) = delete;

    // Opens the panel for the won game on table: fades it in over 2d, reads the statistics
    // of the table's draw mode (which already hold this game), shows the bests from the
    // second win on, and starts the count-up. Nothing without a table.
    void showWinView(const STable* table);

    // One step of the count-up; the last step shows the result, blinks the bests this game
    // reached and starts the falling cards (4d later when something blinks, else at once).
    void updateResult();

    // Fades the panel out over d; when the fade ends the count stops and the blinks are undone.
    void hideWinView();

    // Places the rows below the layout's panel anchor (panelAnchorY in the table area's space).
    void centerWinViewContent(float panelAnchorY);

    // Blinks one node green and back kBlinkCount times, d each way.
    void runColorAction(engine::Node* node);

    // The panel, its rows, and the state of the count.
    engine::Node* winView() const { return winView_; }
    engine::Node* winViewContent() const { return winViewContent_; }
    engine::TextWidget* bestTitleText() const { return bestTitleText_; }
    const Row& scoreRow() const { return score_; }
    const Row& timeRow() const { return time_; }
    const Row& movesRow() const { return moves_; }
    float progress() const { return progress_; }
    bool isPanelHidden() const { return panelHidden_; }
    bool isCountStopped() const { return countStopped_; }
    const Stats& stats() const { return stats_; }

private:
    Row findRow(const char* name, const char* labelKey) const;
    void showValues(float percent);
    void finishCount();
    void opened();
    void hidden();
    void stopBlinks();

    engine::Node* tableArea_ = nullptr;
    engine::Node* winView_ = nullptr;
    engine::Node* winViewContent_ = nullptr;
    engine::TextWidget* bestTitleText_ = nullptr;
    Row score_;
    Row time_;
    Row moves_;
    float d_ = 0.2f;
    FallingCards fallingCards_;
    Opened opened_;
    bool panelHidden_ = false;
    bool countStopped_ = false;
    float progress_ = 0.0f;
    Stats stats_;
    // The won game's result, kept when the panel opens: the table is dealt anew while the
    // panel fades out.
    int resultPoints_ = 0;
    int resultMoves_ = 0;
    int64_t resultTime_ = 0;
};
