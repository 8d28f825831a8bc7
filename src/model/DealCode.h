#pragma once

#include <string>

class STable;

// The number of a deal: a code of 48 characters that names the order of the 52 cards as they
// were dealt, so that the same code deals the same game on any machine. It is the rank of the
// card order among all 52! orders (226 bits), written in base 32 with the digits and letters of
// Crockford's alphabet (no I, L, O or U), followed by two check characters that catch a
// mistyped or swapped character.
class DealCode {
public:
    // Characters in a code, the two check characters included.
    static constexpr int kLength = 48;

    // The code of a table as it was dealt (the stock full of face-down cards, tableau pile k
    // with k + 1 cards and only the top one face up, foundations and waste empty); empty when
    // the table is not in that shape.
    static std::string of(const STable& dealt);

    // Deals the game of code on table: the table is reset (history, time and points cleared,
    // draw mode kept) and its piles laid out as that deal. False, leaving table unchanged,
    // when code names no deal (see normalised).
    static bool deal(const std::string& code, STable& table);

    // The code in its stored form (upper case, no separators) when typed names a deal: blanks
    // and hyphens are ignored, letters taken in either case, I and L read as 1 and O as 0.
    // Empty when it names none: a wrong length, a character outside the alphabet, a failed
    // check or a rank beyond 52!.
    static std::string normalised(const std::string& typed);

    // The code as the player reads it: eight groups of six characters split by blanks.
    static std::string grouped(const std::string& code);
};
