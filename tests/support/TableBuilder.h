#pragma once

// Test helpers: cards from short notation ("KS", "10H", "AD") and tables built pile by pile.

#include "model/Card.h"
#include "model/Deck.h"
#include "model/STable.h"
#include "model/TableCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// The seed of a randomised test: QUILLMERE_TEST_SEED when set (to replay a failure), else fallback.
inline unsigned testSeed(unsigned fallback) {
    const char* env = std::getenv("QUILLMERE_TEST_SEED");
    return env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : fallback;
}

// The card named by rank A, 2-10, J, Q, K and suit C, D, H, S; NO_CARD for bad text.
inline Card card(const std::string& text) {
    if (text.size() < 2)
        return Card(NO_CARD);
    const std::string rank = text.substr(0, text.size() - 1);
    const char suitChar = text.back();
    const std::string suits = "CDHS";
    const size_t suit = suits.find(suitChar);
    int r = 0;
    if (rank == "A") r = 1;
    else if (rank == "J") r = 11;
    else if (rank == "Q") r = 12;
    else if (rank == "K") r = 13;
    else r = std::atoi(rank.c_str());
    if (suit == std::string::npos || r < 1 || r > 13)
        return Card(NO_CARD);
    return Card(static_cast<CardEnum>(static_cast<int>(suit) * 13 + r - 1));
}

inline std::vector<Card> cards(const std::vector<std::string>& texts) {
    std::vector<Card> out;
    for (const std::string& t : texts)
        out.push_back(card(t));
    return out;
}

// The cards of a pile, top first.
inline std::vector<Card> pileCards(const Deck& d) {
    std::vector<Card> out;
    d.getCardsAsList(out);
    return out;
}

// Builds a table from named piles; every card not named goes face down to the bottom of the
// "rest" pile (the stock unless told otherwise), so the table always holds all 52 cards.
class TableBuilder {
public:
    // Pile index gets these cards, top first; open is the face-up count (-1: the pile kind's
    // usual value: all for tableau and foundations, 52 for a non-empty waste, 0 for the stock).
    TableBuilder& pile(int index, const std::vector<std::string>& topFirst, int open = -1) {
        piles[index] = PileSetup {cards(topFirst), open};
        return *this;
    }

    // Where the unnamed cards go, face down under the named ones.
    TableBuilder& rest(int index) {
        restPile = index;
        return *this;
    }

    TableBuilder& drawThree(bool value = true) {
        three = value;
        return *this;
    }

    TableBuilder& points(int value) {
        score = value;
        return *this;
    }

    // Overwrites every pile of table; fails the test when the result is not a consistent table.
    void build(STable& table) const {
        table.clearHistory();
        table.setDrawThree(three);
        table.setPoints(score);
        bool used[52] = {};
        for (int i = 0; i < 13; ++i)
            table.getDeck(i)->clear();
        for (const auto& [index, setup] : piles) {
            Deck& d = *table.getDeck(index);
            for (Card c : setup.cards) {
                // A misspelt card name reads as no card; stop before it indexes outside used.
                if (c.value < 0 || c.value > 51) {
                    ADD_FAILURE() << "table fixture names a card that does not exist";
                    continue;
                }
                d.addCard(c);
                used[c.value] = true;
            }
        }
        for (int v = 0; v < 52; ++v)
            if (!used[v])
                table.getDeck(restPile)->addCard(Card(static_cast<CardEnum>(v)));
        for (int i = 0; i < 13; ++i) {
            Deck& d = *table.getDeck(i);
            auto it = piles.find(i);
            const int named = it == piles.end() ? 0 : static_cast<int>(it->second.cards.size());
            int open = it == piles.end() ? -1 : it->second.open;
            if (open < 0) {
                if (i == 12) open = 0;
                else if (i == 11) open = d.getCardsCount() > 0 ? 52 : 0;
                else open = named;
            }
            d.setOpenCardsCount(open);
        }
        const std::string problem = TableCheck::findProblem(table);
        ASSERT_TRUE(problem.empty()) << "test table is inconsistent: " << problem;
    }

private:
    struct PileSetup {
        std::vector<Card> cards;
        int open;
    };
    std::map<int, PileSetup> piles;
    int restPile = 12;
    bool three = false;
    int score = 0;
};

// A table with each suit built on its own foundation pile (clubs, diamonds, hearts, spades)
// up to the number of cards named; the cards not built go to the stock unless placed.
inline TableBuilder builtExcept(int clubs, int diamonds, int hearts, int spades) {
    TableBuilder b;
    const int built[4] = {clubs, diamonds, hearts, spades};
    const char* suits = "CDHS";
    const char* ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    for (int s = 0; s < 4; ++s) {
        std::vector<std::string> pile;
        for (int r = built[s] - 1; r >= 0; --r)
            pile.push_back(std::string(ranks[r]) + suits[s]);
        b.pile(s, pile);
    }
    return b;
}

// A snapshot of everything undo must restore: each pile's cards and face-up count, and the score.
struct TableSnapshot {
    std::vector<std::vector<Card>> cards;
    std::vector<int> open;
    int points = 0;

    explicit TableSnapshot(const STable& t) {
        for (int i = 0; i < 13; ++i) {
            const Deck& d = *t.getDeck(i);
            cards.push_back(pileCards(d));
            // The face-up state: a waste may say 52 or its card count for "all face up".
            open.push_back(std::min(d.getOpenCardsCount(), d.getCardsCount()));
        }
        points = t.getPoints();
    }

    bool operator==(const TableSnapshot& o) const { return cards == o.cards && open == o.open && points == o.points; }
};

inline std::ostream& operator<<(std::ostream& os, const Card& c) {
    return os << c.getNumberSymbol() << "CDHS"[c.value >= 0 ? c.getSuit() : 0] << "(" << c.value << ")";
}
