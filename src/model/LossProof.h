#pragma once

#include <cstdint>

class SearchPosition;

// Proves positions lost with a game that allows more than the real one, so that a position with
// no win in it has none in the real game either. Every card not yet on a foundation has to
// leave its place at least once before the game is won, and the first time it leaves it needs:
// the cards above it gone (a face-down card) or carried along (a face-up run), and a place to
// go: its foundation with every lower card of its suit already moved once, a card one rank
// higher of the other colour that lies uncovered in its column, has moved once from a column,
// or could come from the talon or a foundation to a place in the columns, or for a King a
// column whose cards have all moved once. The relaxed game forgets that cards laid on a card
// cover it again, that cards go back, and most of the order in which the talon gives its cards:
// with one a draw any talon card may leave at any time; with three, a card that no round of
// draws shows yet waits until enough cards before it, or the card above it in the waste, have
// left the talon. Whatever a real line does, the first moves of its cards meet these
// conditions in the order it plays them, so the cards that can ever leave in the relaxed game
// include all that ever leave in the real one; when a card is left over, the position is lost.
class LossProof {
public:
    // Whether no line of moves wins from position.
    static bool provesLost(const SearchPosition& position);

    // Whether no line of moves wins from position, trying besides, for each two cards that
    // compete for the same places (the two of a rank and colour, two Kings), both orders in
    // which they can first leave their places: every line takes one of them. An order that
    // every win must keep is kept for the pairs tried after it; the pairs left are tried two
    // at a time as well, in their four orders. A few hundred to some thousand proofs.
    static bool provesLostInEitherOrder(const SearchPosition& position);
};

// Asks LossProof about the positions a search meets, where a proof cuts off all the moves that
// would follow. Only a move that lays a card on another can make a position lost that was not
// (one that takes a card home only adds to what can leave), and it is asked at every such move
// while at least one answer in 64 is a proof; below that, at one such move in 16, which is
// enough to notice when the search reaches positions where proofs come more often again.
class LossProofInSearch {
public:
    // Whether position, just reached by a move that took a card home (movedCardHome) or laid
    // it on a column, is proved lost; false when not asked.
    bool provesLost(const SearchPosition& position, bool movedCardHome);

private:
    int64_t asked = 0;
    int64_t proved = 0;
    int64_t skipped = 0;
};
