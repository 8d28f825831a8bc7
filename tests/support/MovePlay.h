#pragma once

// Playing moves in tests the one way the game does, through STable::play: a single move, random
// legal play, turning the stock over, and a won game of a chosen length.

#include "model/MoveInterface.h"
#include "model/RecycleWasteMove.h"
#include "model/SMove.h"
#include "model/STable.h"
#include "support/TableBuilder.h"

#include <cstdint>
#include <random>
#include <vector>

namespace testplay {

// Plays move on table (which takes it over); returns the cards each half turned over.
inline STable::Flipped play(STable& table, MoveInterface* move) {
    STable::Flipped flipped;
    table.play(move, flipped);
    return flipped;
}

// Plays up to `moves` random legal moves. Foundation moves and turning the stock are
// preferred, so that foundations fill, cards come back from them now and then, and the waste
// is turned over several times.
inline void playRandomMoves(STable& table, std::mt19937& rng, int moves) {
    std::vector<MoveInterface*> legal;
    for (int n = 0; n < moves; ++n) {
        legal.clear();
        table.getPossibleMoves(legal);
        if (legal.empty())
            return;
        std::vector<size_t> toFoundation, fromStock;
        for (size_t i = 0; i < legal.size(); ++i) {
            const int to = legal[i]->getToDeckIndex();
            if (STable::isFoundation(to))
                toFoundation.push_back(i);
            if (to == STable::kWaste || to == STable::kStock)
                fromStock.push_back(i);
        }
        size_t pick = rng() % legal.size();
        const unsigned roll = rng() % 10;
        if (!toFoundation.empty() && roll < 5)
            pick = toFoundation[rng() % toFoundation.size()];
        else if (!fromStock.empty() && roll < 8)
            pick = fromStock[0];
        for (size_t i = 0; i < legal.size(); ++i)
            if (i != pick)
                delete legal[i];
        table.play(legal[pick]);
    }
}

// Plays `moves` moves that only turn the stock over: the draw while the stock holds cards, the
// recycle of the waste when it is empty. The table needs a card in stock or waste.
inline void turnStock(STable& table, int moves) {
    for (int n = 0; n < moves; ++n) {
        if (table.getGameDeck()->getCardsCount() > 0)
            table.play(new SMove(STable::kStock, 0, STable::kWaste));
        else
            table.play(new RecycleWasteMove());
    }
}

// Replaces table with a game won in exactly `moves` moves (at least 1): the last King waits in
// stock or waste while the stock is turned over, then goes home. Score and time are set after
// the win, as a real game would have them.
inline void playWonGame(STable& table, int moves, int points, int64_t time) {
    // The King of spades starts where `moves - 1` turns of the stock leave it on the waste.
    const int kingPile = moves % 2 == 0 ? STable::kStock : STable::kWaste;
    TableBuilder()
        .pile(0, {"KC", "QC", "JC", "10C", "9C", "8C", "7C", "6C", "5C", "4C", "3C", "2C", "AC"})
        .pile(1, {"KD", "QD", "JD", "10D", "9D", "8D", "7D", "6D", "5D", "4D", "3D", "2D", "AD"})
        .pile(2, {"KH", "QH", "JH", "10H", "9H", "8H", "7H", "6H", "5H", "4H", "3H", "2H", "AH"})
        .pile(3, {"QS", "JS", "10S", "9S", "8S", "7S", "6S", "5S", "4S", "3S", "2S", "AS"})
        .pile(kingPile, {"KS"})
        .drawThree(table.isDrawThree())
        .build(table);
    turnStock(table, moves - 1);
    table.play(new SMove(STable::kWaste, 0, 3));
    table.setPoints(points);
    table.setTime(time);
}

} // namespace testplay
