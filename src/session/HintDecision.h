#pragma once

class MoveInterface;

// What a hint does on the current table: nothing at all, one move of the greedy rule to play for
// the player (owned by whoever receives the decision), or, where the greedy rule cannot win from
// here, a search of the complete solver.
class HintDecision {
public:
    enum class Kind {
        Refused, // no table, a deal running, or the table already solved: nothing happens
        Search,  // the greedy rule cannot win from here: the complete solver decides
        Play     // play `move`
    };

    // A decision without a move.
    explicit HintDecision(Kind kind) : kind(kind) {}

    // The decision to play move.
    explicit HintDecision(MoveInterface* move) : kind(Kind::Play), move(move) {}

    Kind kind;
    MoveInterface* move = nullptr;
};
