#pragma once

#include "model/STable.h"

#include <cstdint>

// The legal moves of a table as plain (from, cardIndex, to) records in listing order, held in a
// fixed array so that the solver can list moves at every step without touching the heap.
// The recycle of the waste is the record (11, -1, 12).
class LegalMoveList {
public:
    // One legal move: the cards at positions 0 ... cardIndex of pile from go onto pile to.
    struct Entry {
        int8_t from;
        int8_t cardIndex;
        int8_t to;

        // Whether this record is the recycle of the waste into the stock.
        bool isRecycle() const { return to == STable::kStock; }
    };

    // At most 52 cards are examined, each with at most 4 foundation and 7 tableau targets,
    // plus the one recycle.
    static constexpr int kCapacity = 52 * 11 + 1;

    // Number of moves listed.
    int size() const { return count; }

    // Whether no move is listed.
    bool empty() const { return count == 0; }

    // The move at listing position i.
    const Entry& operator[](int i) const { return entries[i]; }

    // Forgets every listed move.
    void clear() { count = 0; }

    // Appends a move at the end of the listing.
    void add(int from, int cardIndex, int to) {
        entries[count++] = Entry {static_cast<int8_t>(from), static_cast<int8_t>(cardIndex),
                                  static_cast<int8_t>(to)};
    }

private:
    Entry entries[kCapacity];
    int count = 0;
};
