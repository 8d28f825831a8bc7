#pragma once

#include <cstdint>
#include <string>

class STable;

// The short number of a deal the game made: at most twelve digits that deal that game again.
// A new deal shuffles from a seed of the C library's generator and may shuffle again up to
// 100 times while it looks for a deal the greedy rule wins; the number names the seed and the
// shuffle the game kept, so dealing by number replays those shuffles (without the searches in
// between, which draw no random numbers). Every number from 1 to kLargest names a deal. A deal
// the game did not make from a seed (one typed as a long code, or restored from a save that
// has none) has no short number: its DealCode is its only number.
class DealNumber {
public:
    // Shuffles one seed can give a deal: the first and the 100 that the search may add.
    static constexpr int kShuffles = 101;

    // The largest number: every seed of 32 bits times every shuffle.
    static constexpr uint64_t kLargest = (uint64_t{1} << 32) * kShuffles;

    // The number of the deal that the given shuffle (0 the first) after seeding with seed lays
    // out; 0 (no number) when shuffle is outside 0 to kShuffles - 1.
    static uint64_t of(unsigned seed, int shuffle);

    // Deals the game of number on table: the table is reset (history, time and points cleared,
    // draw mode kept) and laid out as that deal, with that number and the deal's code. Reseeds
    // the C library's generator. False, leaving table unchanged, when no deal has number.
    static bool deal(uint64_t number, STable& table);

    // The number typed names: digits with blanks, hyphens, dots or commas between them, at most
    // twelve digits. 0 when typed is not such a number or no deal has it (0, or beyond kLargest).
    static uint64_t parse(const std::string& typed);

    // Whether typed is written like a short number (digits and separators, at most twelve
    // digits), whether or not a deal has it; a long code has 48 characters.
    static bool looksLikeNumber(const std::string& typed);

    // The number as the player reads it: digits in groups of three from the right, split by
    // blanks ("433 791 696 896"); empty for 0.
    static std::string grouped(uint64_t number);

    // Digits in the same groups of three from the right.
    static std::string grouped(const std::string& digits);
};
