#pragma once

#include "engine/ui/TouchEventType.h"
#include "screens/BaseView.h"

#include <string>

namespace engine {
class ListView;
class Node;
class Object;
class TextWidget;
}

class Stats;

// The statistics screen: a pop-up listing the lifetime statistics of draw-one and draw-three
// play from their two files, with a button that erases both.
class StatsView : public BaseView {
public:
    // The layout file the screen is built from.
    static constexpr const char* kLayoutFile = "StatsView.csb";

    // The number of values shown for each draw mode.
    static constexpr int kValueCount = 6;

    // The value rows of one draw mode in list order; the draw-three rows carry the suffix "_0".
    static const char* const kRowNames[kValueCount];

    // The localised title keys of the value rows, in the same order.
    static const char* const kRowTitleKeys[kValueCount];

    // A new statistics screen, built and showing the current statistics; null when it cannot
    // be made, its layout file included (a screen without its close button would block the
    // game for good).
    static StatsView* create();

    // Builds the screen from its layout file, starts the pop-up and shows the statistics;
    // false when the layout cannot be loaded.
    bool initUI() override;

    // Reads both statistics files afresh (a missing file reads as zeros) and writes the twelve
    // values.
    void updateStats();

    // The touch handler of the close and reset buttons: on a release on the button, "closeBtn"
    // closes the screen and "resetBtn" removes both statistics files and shows zeros. Other
    // stages and senders do nothing.
    void onItemAction(engine::Object* sender, engine::TouchEventType type) override;

    // The text of a won row: the games won and, once a game was played, the winning share in
    // whole per cent, for example "3(60 %)" for 3 of 5.
    static std::string wonText(const Stats& stats);

    // The list of rows (null when the layout could not be loaded).
    engine::ListView* listView() const { return listView_; }

    // The value label of a row (index in kRowNames order) of one draw mode, or null.
    engine::TextWidget* valueText(bool drawThree, int index) const;

private:
    StatsView() = default;
    template <class T, class... Args>
    friend T* engine::createInitialised(Args&&... args);

    void setTexts();
    void showStats(const Stats& stats, engine::TextWidget* const* labels);

    engine::ListView* listView_ = nullptr;
    engine::TextWidget* drawOneValues_[kValueCount] = {};
    engine::TextWidget* drawThreeValues_[kValueCount] = {};
};
