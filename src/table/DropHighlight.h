#pragma once

namespace engine {
class DrawNode;
}
struct TableState;

// The mark over the pile a dragged run would land on if it were let go now: a gold frame
// round the place its lowest card would take, drawn over the cards at rest and under the
// dragged ones. Owns a reference to its drawing, which lives on the table area.
class DropHighlight {
public:
    // The z-order of the mark among the table area's children: over every card at rest (2 and
    // up), under the dragged cards (100 and up).
    static constexpr int kZOrder = 99;

    DropHighlight() = default;
    ~DropHighlight();
    DropHighlight(const DropHighlight&) = delete;
    DropHighlight& operator=(const DropHighlight&) = delete;

    // Frames pile deckIndex of the table (made on the table area at the first call), or
    // takes the frame away for -1.
    void show(TableState& state, int deckIndex);

    // The pile framed now, -1 for none.
    int shownPile() const { return pile; }

private:
    engine::DrawNode* node = nullptr;
    int pile = -1;
};
