#pragma once

class MoveInterface;

// What a hint does on the current table: nothing at all, the no-path answer, or one move to
// play for the player (owned by whoever receives the decision).
class HintDecision {
public:
    enum class Kind {
        Refused, // no table, a deal running, or the table already solved: nothing happens
        NoPath,  // the greedy rule cannot win from here, or no rule applies
        Play     // play `move`
    };

    // A decision without a move.
    explicit HintDecision(Kind kind) : kind(kind) {}

    // The decision to play move.
    explicit HintDecision(MoveInterface* move) : kind(Kind::Play), move(move) {}

    Kind kind;
    MoveInterface* move = nullptr;
};
