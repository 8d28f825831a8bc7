#pragma once

class MoveInterface;
class STable;

// Proves that a loaded table's history belongs to its piles: undone newest first on a copy of
// the table, every move must find the cards it claims to have moved, and every table on the way
// back must stay consistent (each card once, piles in order for their kind).
class HistoryCheck {
public:
    // Whether the whole history of table undoes cleanly; table itself is not changed. When
    // start is given it receives the piles reached after undoing every move.
    static bool undoesCleanly(const STable& table, STable* start = nullptr);

    // Whether move can be undone on table: its piles exist, it finds the cards it claims to
    // have moved, and taking back its points stays within 32 bits.
    static bool fits(const STable& table, const MoveInterface& move);
};
