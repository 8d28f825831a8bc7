#pragma once

class LegalMoveList;
class MoveInterface;
class STable;

// The game's one strategy: a fixed greedy rule with no lookahead, behind the hint, the check
// that a game can still be won, the automatic finish and the search for winnable deals.
// Keeps no state between calls.
class Solver {
public:
    // The greedy move for table, not yet applied and owned by the caller; null when none applies.
    // Classes in order: to a foundation; uncovering a face-down card; emptying a pile with a
    // non-King; waste to tableau; the draw; the recycle. The first listed move of a class wins.
    [[nodiscard]] MoveInterface* getHint(STable& table) const;

    // Plays greedy moves on table itself, pushing them on its history; true when the table is
    // solved within maxMoves moves (false at once when maxMoves < 1).
    bool solve(STable& table, int maxMoves) const;

    // Whether the automatic finish may start: every tableau card face up and, in draw-three
    // mode, at most one card left in stock and waste together.
    bool canAutoComplete(STable& table) const;

    // When canAutoComplete holds, plays greedy moves on table until it is solved.
    void autoComplete(STable& table) const;

    // Seeds rand() from the wall clock, then deals table (freshly reset) preferring a deal that
    // solve wins within 500 moves: up to 100 attempts (always when alwaysSearch, otherwise
    // in 95 of 100 calls, else one).
    void initWinningGame(STable& table, bool alwaysSearch) const;

    // initWinningGame without seeding rand() first, for reproducible runs from a chosen seed.
    void searchWinningGame(STable& table, bool alwaysSearch) const;

    // The listing position of the greedy move in moves, or -1 when no class matches.
    static int pickGreedy(const STable& table, const LegalMoveList& moves);

    // The move budget every caller of solve uses.
    static constexpr int kMoveBudget = 500;
};
