#pragma once

#include <string>

class STable;

// Counts finished games into the statistics exactly once, across any number of tries and any
// kill between the files: each play of a deal has a key (its deal number and play number), the
// record of the draw mode counted into keeps the key counted last, and a play whose key either
// record holds is not counted again.
class StatsRecorder {
public:
    // What became of a count.
    enum class Result {
        Counted,         // folded into the record of the table's draw mode, which was saved
        AlreadyCounted,  // this play was counted before; nothing written
        NotSaved         // the record could not be written: the game is not counted
    };

    // The key of the play on table: "<deal number>/<play number>" (a deal without a number,
    // from a saved game whose start is unknown, still has its play number).
    static std::string keyOf(const STable& table);

    // Whether the play on table has been counted, in the record of either draw mode (the mode
    // may have been switched since).
    static bool isCounted(const STable& table);

    // Counts the game on table as finished (won when solved, abandoned otherwise) unless it
    // was counted already, writing the record of the table's draw mode.
    [[nodiscard]] static Result count(const STable& table);
};
