#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {
class Node;
class TextWidget;
}

// The score bar in the top bar: moves, points and time of the running game, with their captions.
class ScoreBar {
public:
    // Looks up the three value texts and the three captions under the top bar and sets the
    // captions from the localised strings. False when a value text is missing.
    bool attach(engine::Node* topBar);

    // Shows moves as "%lu", points as "%d" and the time as the clock's text.
    void show(size_t moves, int points, int64_t timeMs);

    // The value texts (null before attach).
    engine::TextWidget* movesText() const { return moves; }
    engine::TextWidget* pointsText() const { return points; }
    engine::TextWidget* timeText() const { return time; }

private:
    engine::TextWidget* moves = nullptr;
    engine::TextWidget* points = nullptr;
    engine::TextWidget* time = nullptr;
};
