#include "control/ScoreBar.h"

#include "screens/WidgetLookup.h"
#include "session/TimeConverter.h"

#include <string>

namespace {

// The names of the value texts; each caption is the name with "_title" and shows the
// localised string of the same key as the value's name.
constexpr const char* kValueNames[] = {"score_moves", "score_points", "score_time"};

} // namespace

bool ScoreBar::attach(engine::Node* topBar) {
    moves = screens::textNamed(topBar, kValueNames[0]);
    points = screens::textNamed(topBar, kValueNames[1]);
    time = screens::textNamed(topBar, kValueNames[2]);
    for (const char* name : kValueNames)
        screens::setTextOf(topBar, (std::string(name) + "_title").c_str(), screens::localised(name));
    return moves && points && time;
}

void ScoreBar::show(size_t moveCount, int pointCount, int64_t timeMs) {
    if (moves)
        moves->setText(std::to_string(static_cast<unsigned long>(moveCount)));
    if (points)
        points->setText(std::to_string(pointCount));
    if (time)
        time->setText(TimeConverter::timeToString(timeMs));
}
