#pragma once

#include "model/Card.h"
#include "model/SMove.h"

#include <json/value.h>

#include <cstddef>
#include <cstdint>

class Deck;
class MoveInterface;
class STable;
class Stats;

// Converts the game's model to and from jsoncpp values: cards, piles, moves with their
// recorded flips, the whole table with its history (oldest move first) and the statistics.
// Readers accept absent members as 0 or empty, but reject members of the wrong JSON type and
// content no game can reach; they never throw.
class JSONSerializer {
public:
    // The newest moves a saved table keeps for undo; the moves before them are only counted
    // ("earlierMoves"). Even of the longest moves this stays far below the reader's size cap.
    static constexpr size_t kSavedHistory = 20000;

    // The longest table time read, ten years in milliseconds: a longer one is damage, and
    // counted into the statistics it would make them nonsense.
    static constexpr int64_t kMaxTableTime = int64_t(10) * 366 * 24 * 3600 * 1000;

    // Sets out["c"] to the card's value.
    static void card2json(Card card, Json::Value& out);

    // The card named by in["c"] (0 when absent), or NO_CARD when in is not an object, "c" is
    // not an integer or it lies outside 0 to 51.
    static Card json2card(const Json::Value& in);

    // Sets out["open"] to the face-up count and out["cards"] to the cards, top first.
    static void deck2json(const Deck& deck, Json::Value& out);

    // Empties deck, sets its face-up count from "open" (a negative value becomes 0) and adds the
    // cards of "cards" so that element 0 is the top. Returns false, leaving deck empty, when a
    // member has the wrong type, a card is invalid, "open" exceeds 52 or there are over 52 cards.
    static bool json2deck(const Json::Value& in, Deck& deck);

    // Sets out["i"] and out["open"] from the flip.
    static void flip2json(const SMove::SFlip& flip, Json::Value& out);

    // Reads "i" and "open" into flip. Returns false, leaving flip unchanged, when a member has the
    // wrong type, "i" is no pile index (0 to 12) or "open" exceeds 52.
    static bool json2flip(const Json::Value& in, SMove::SFlip& flip);

    // The move object: "points", "c" and "r" (1 for a recycle of the waste, 0 otherwise), plus
    // "src", "trg", "count" and "flips" for a card move.
    static void move2json(const MoveInterface* move, Json::Value& out);

    // A new, already completed move owned by the caller, or null when the object has members of
    // the wrong type or values that no completed move can hold (pile indexes outside 0 to 12,
    // source and target that no move joins, a count other than the card index + 1).
    static MoveInterface* json2move(const Json::Value& in);

    // The table object: "decks" (piles 0 to 12), "history" (the newest kSavedHistory moves,
    // oldest first), "earlierMoves" (the moves played before those), "time", "points",
    // "allowedRecycles", "deal" (the deal's number, DealCode), "dealNumber" (its short number,
    // DealNumber; only when it has one) and "play" (the play number). The table is only read.
    static void table2json(const STable* table, Json::Value& out);

    // A new table owned by the caller, in draw-one mode, or null when the object cannot be the
    // state of a game: wrong member types, not the 13 piles, the 52 cards not each exactly
    // once, piles out of order for their kind, a history that does not undo move by move
    // into consistent tables, or a time beyond kMaxTableTime either way. A history longer than
    // kSavedHistory keeps its newest moves and counts the others as earlier moves. A table
    // saved without "deal" gets the number of the deal its whole history undoes to (none when
    // that is no dealt table) and play number 0; a "deal" that names no deal reads as none, and
    // so does a "dealNumber" that is not the short number of the deal "deal" names.
    static STable* json2table(const Json::Value& in);

    // The statistics object with its eight members, and "counted" (the play counted last).
    static void stats2json(const Stats& stats, Json::Value& out);

    // Reads the statistics object into stats through its setters. Returns false, leaving stats
    // unchanged, when a member has the wrong type or the figures cannot come from real games: a
    // negative count or time, more games won than played, a best beyond its total, a streak
    // longer than the wins or losses.
    static bool json2stats(const Json::Value& in, Stats& stats);
};
