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

    // dealFromSeed with a seed from the wall clock: the game's new deal.
    void initWinningGame(STable& table, bool alwaysSearch) const;

    // Seeds rand() with seed, shuffles table afresh and searches from there
    // (searchWinningGame); the table gets the deal's code and its short number (DealNumber),
    // which deals it again. The number is left out (0) should it not deal these cards, as when
    // another thread drew from rand() meanwhile.
    void dealFromSeed(unsigned seed, STable& table, bool alwaysSearch) const;

    // Deals table (freshly reset) preferring a deal that solve wins within 500 moves: up to 100
    // attempts (always when alwaysSearch, otherwise in 95 of 100 calls, else one), each but
    // the first on a fresh shuffle. Does not seed rand(), for reproducible runs from a chosen
    // seed. Returns how many fresh shuffles the deal laid out took (0 to 100).
    int searchWinningGame(STable& table, bool alwaysSearch) const;

    // Lays out on table (reset first) the deal that dealFromSeed(seed) reaches after shuffles
    // fresh shuffles, drawing from rand() as the search does but without its games; the draw
    // mode is kept.
    static void layShuffle(unsigned seed, int shuffles, STable& table);

    // The listing position of the greedy move in moves, or -1 when no class matches.
    static int pickGreedy(const STable& table, const LegalMoveList& moves);

    // The move budget every caller of solve uses.
    static constexpr int kMoveBudget = 500;
};
