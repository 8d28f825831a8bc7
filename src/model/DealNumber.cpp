/*
 * Packs a seed and a shuffle index into one integer, seed * kShuffles + shuffle + 1, and unpacks
 * it to lay the same deal again. The added 1 keeps 0 free to mean no number, which parse and
 * grouped rely on too.
 */
#include "model/DealNumber.h"

#include "model/DealCode.h"
#include "model/STable.h"
#include "model/Solver.h"

namespace {

constexpr int kMostDigits = 12;

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == '-' || c == '.' || c == ',';
}

} // namespace

uint64_t DealNumber::of(unsigned seed, int shuffle) {
    if (shuffle < 0 || shuffle >= kShuffles)
        return 0;
    return static_cast<uint64_t>(seed) * kShuffles + static_cast<uint64_t>(shuffle) + 1;
}

bool DealNumber::deal(uint64_t number, STable& table) {
    if (number == 0 || number > kLargest)
        return false;
    // Undoes the packing in of: number 205 gives 204 = 2 * 101 + 2, so seed 2 and shuffle 2.
    const unsigned seed = static_cast<unsigned>((number - 1) / kShuffles);
    const int shuffle = static_cast<int>((number - 1) % kShuffles);
    Solver::layShuffle(seed, shuffle, table);
    // Worked out from the cards on the table, so it has to follow layShuffle.
    table.setDealCode(DealCode::of(table));
    table.setDealNumber(number);
    return true;
}

bool DealNumber::looksLikeNumber(const std::string& typed) {
    int digits = 0;
    for (char c : typed) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (!isSeparator(c))
            return false;
    }
    return digits > 0 && digits <= kMostDigits;
}

uint64_t DealNumber::parse(const std::string& typed) {
    if (!looksLikeNumber(typed))
        return 0;
    uint64_t number = 0;
    for (char c : typed)
        if (c >= '0' && c <= '9')
            number = number * 10 + static_cast<uint64_t>(c - '0');
    // Twelve digits cannot overflow 64 bits but can exceed kLargest, so the range is tested here.
    return number <= kLargest ? number : 0;
}

std::string DealNumber::grouped(uint64_t number) {
    return number == 0 ? std::string() : grouped(std::to_string(number));
}

std::string DealNumber::grouped(const std::string& digits) {
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: "1234567" gets blanks before i = 1 and i = 4, giving "1
        // 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ' ';
        text += digits[i];
    }
    return text;
}
