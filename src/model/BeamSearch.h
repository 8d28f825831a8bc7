#pragma once

#include "model/SearchPosition.h"
#include "model/TranspositionSet.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

// A search for a win that goes forward one move at a time over a whole row of positions, the
// beam, and keeps of all their successors only the few that look closest to a win: fewest
// cards face down (the deep ones counting most), fewest cards away from home, fewest cards
// lying on a lower card of their own suit, the talon small and easy to reach, columns empty.
// Unlike a depth-first search it never spends its moves far down one early mistake, so it finds
// the wins of deals whose line must leave the obvious path early. It drops positions for their
// look, so it proves nothing when it finds no win. Owned by one solve; never shared.
class BeamSearch {
public:
    using Move = SearchPosition::Move;
    using Clock = std::chrono::steady_clock;

    // What each thing a win still needs adds to a position's distance from it.
    struct Weights {
        int away;       // a card not yet home
        int down;       // a card face down
        int downDeep;   // ... and for each face-down card above it
        int blocked;    // a card that lies on a lower card of its own suit
        int empty;      // an empty column (taken off)
        int talon;      // a card in the talon
        int unreached;  // a talon card no draw shows before some card leaves the talon
    };

    // Two looks at a position that lead beams to different wins: one that mostly counts the
    // cards still face down, one that mostly counts the cards not yet home.
    static constexpr Weights kUncovering {1, 6, 1, 2, 2, 1, 1};
    static constexpr Weights kBuilding {3, 4, 0, 1, 1, 0, 0};

    // How one beam searches.
    struct Settings {
        int width = 256;         // positions kept after each move (fewer when the memory is small)
        uint64_t seed = 0;       // breaks ties between positions that look alike differently
        Weights weights = kUncovering;
    };

    // Where a run stops.
    struct Limits {
        int64_t maxNodes;        // moves it may try
        Clock::time_point deadline;
        const std::atomic<bool>* cancelled;
    };

    enum class Outcome {
        Won,      // line wins
        DiedOut,  // no position was left to go on from, or the line grew longer than any win needs
        Stopped,  // a limit was reached, or the memory is full
    };

    BeamSearch(const SearchPosition& root, const Settings& settings, size_t maxMemoryBytes);

    // Searches from the root; when won, line holds every move from the root on, the safe
    // foundation moves included, in the order they are played.
    Outcome run(const Limits& limits, std::vector<Move>& line);

    // Moves tried so far.
    int64_t nodes() const { return nodesTried; }

    // The most memory the search held at once.
    size_t peakBytes() const { return peak; }

    // The widest beam that memory holds; a beam asked to be wider keeps this many positions.
    static int widestFor(size_t maxMemoryBytes);

    // How far position looks from a win by weights: lower is nearer.
    static int32_t distance(const SearchPosition& position, const Weights& weights);

    // What the columns of a kept position add to distance, kept so that its successors work
    // out the columns their move changed from where the change begins. A move takes cards off
    // one column or lays them on one, and the safe moves after it only take cards off, so a
    // column of a successor is always the bottom part of the column before with the cards laid
    // on it above.
    struct ColumnShares {
        uint8_t count[7];
        uint8_t blockedBelow[7][53];  // cards lying on a lower card of their suit among the first i
        uint8_t lowest[7][4];         // the lowest rank of each suit in the whole column
        void measure(const SearchPosition& position);
        // distance of position, a successor of the measured one.
        int32_t distanceOf(const SearchPosition& position, const Weights& weights) const;
    };

private:
    // The share in distance of everything but the columns.
    static int32_t outsideDistance(const SearchPosition& position, const Weights& weights);
    // The share in distance of column c's height and face-down cards (an empty column's bonus).
    static int32_t columnOutline(const SearchPosition& position, int c, const Weights& weights);

    // One move made on the way to a kept position, with the place of the move before it.
    struct Record {
        int32_t parent;
        Move move;
    };

    // A kept position, its need and the last record of the moves that led to it.
    struct Node {
        SearchPosition position;
        int32_t record;
        int16_t need;
    };

    // A successor of a kept position, before the beam chooses among them.
    struct Candidate {
        int32_t score;
        uint32_t tie;
        uint32_t parent;
        int16_t need;
        Move move;
        uint64_t key;       // with the need
        uint64_t plainKey;  // without it
    };

    // A candidate's place in the order the beam chooses in: its score and tie in one word, so
    // that choosing moves small pieces, and its index, which orders the same position met
    // from two parents.
    struct Ranked {
        uint64_t rank;
        uint32_t index;
        bool operator<(const Ranked& other) const {
            return rank != other.rank ? rank < other.rank : index < other.index;
        }
    };

    // Appends records of move and the safe moves played after it, after record; the last one.
    int32_t remember(int32_t record, const Move& move, const std::vector<Move>& safeMoves);

    // Appends the moves from the root to the one of record, in the order they are played.
    void writeLine(int32_t record, std::vector<Move>& line) const;

    // Whether a limit ends the run.
    bool limitReached(const Limits& limits, int64_t nodesEnd) const;

    // Drops the candidates met before, with their need or without one.
    void dropKnown();

    // Keeps the best candidates in next; false when the memory is full.
    bool choose();

    // The memory the search holds now, and the most it held.
    size_t bytesHeld() const;
    void notePeak();

    SearchPosition root;
    Settings settings;
    TranspositionSet seen;
    size_t maxBytes;
    std::vector<Node> beam;
    std::vector<Node> next;
    std::vector<Candidate> candidates;
    std::vector<Ranked> ranked;
    std::vector<Record> records;
    std::vector<Move> moves;
    std::vector<Move> safe;
    std::vector<Move> probe;
    ColumnShares shares;
    int64_t nodesTried = 0;
    size_t peak = 0;
};
