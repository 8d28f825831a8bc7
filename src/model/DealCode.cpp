/*
 * Turns a dealt table into a text code and back. Encoding reads the cards pile by pile, folds
 * their order into one big number and writes it in base 32 with a checksum; decoding undoes these
 * steps in reverse. Both directions take the piles from codePiles(), so changing that order
 * changes what every existing code means. Typed text is cleaned and verified before it is decoded,
 * and a table is touched only after decoding has succeeded.
 */
#include "model/DealCode.h"

#include "model/Deck.h"
#include "model/STable.h"

#include <array>
#include <cstdint>

namespace {

constexpr int kCards = 52;
constexpr int kStock = 12;
constexpr int kFirstTableau = 4;
constexpr int kTableauPiles = 7;
constexpr int kStockCards = kCards - 28;

// Base-32 digits of the rank (32^46 > 52!) and the check characters after them.
constexpr int kRankDigits = 46;
// Being a prime below 1024, it lets the check fit two base-32 digits and makes any single wrong
// digit change the sum.
constexpr int kCheckModulus = 1021;
constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// An unsigned integer of 256 bits, enough for any rank below 52!; least significant limb first.
class Rank {
public:
    void mulAdd(uint32_t factor, uint32_t addend) {
        uint64_t carry = addend;
        for (uint32_t& limb : limbs) {
            // This cannot overflow 64 bits: the largest 32-bit limb times the largest factor plus
            // a 32-bit carry still fits.
            const uint64_t v = static_cast<uint64_t>(limb) * factor + carry;
            limb = static_cast<uint32_t>(v);
            carry = v >> 32;
        }
        overflow = overflow || carry != 0;
    }
    // Divides by divisor and returns the remainder.
    uint32_t divide(uint32_t divisor) {
        uint64_t rest = 0;
        // Long division starts at the most significant limb. The rest stays below divisor, so each
        // quotient fits its limb. The divisor must not be zero.
        for (auto it = limbs.rbegin(); it != limbs.rend(); ++it) {
            const uint64_t v = (rest << 32) | *it;
            *it = static_cast<uint32_t>(v / divisor);
            rest = v % divisor;
        }
        return static_cast<uint32_t>(rest);
    }
    bool isZero() const {
        for (uint32_t limb : limbs)
            if (limb)
                return false;
        // A number that overflowed has lost its high part, so it does not count as zero even when
        // every limb is.
        return !overflow;
    }

private:
    std::array<uint32_t, 8> limbs{};
    bool overflow = false;
};

// The piles in the order their cards are read for the code: the stock, then the tableau.
std::array<int, 8> codePiles() {
    return {kStock, 4, 5, 6, 7, 8, 9, 10};
}

bool isDealtShape(const STable& table) {
    for (int pile = 0; pile < kFirstTableau; ++pile)
        if (table.getDeck(pile)->getCardsCount() != 0)
            return false;
    for (int k = 0; k < kTableauPiles; ++k) {
        const Deck& deck = *table.getDeck(kFirstTableau + k);
        if (deck.getCardsCount() != k + 1 || deck.getOpenCardsCount() != 1)
            return false;
    }
    const Deck& stock = *table.getGameDeck();
    return table.getWaste()->getCardsCount() == 0 && stock.getCardsCount() == kStockCards &&
           stock.getOpenCardsCount() == 0;
}

// Weighting each digit by its place makes swapped neighbours show: exchanging digits 3 and 7
// shifts the sum by 4.
int checkOf(const std::array<int, kRankDigits>& digits) {
    int sum = 0;
    for (int i = 0; i < kRankDigits; ++i)
        sum = (sum + (i + 1) * digits[i]) % kCheckModulus;
    return sum;
}

int digitOf(char c) {
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    if (c == 'I' || c == 'L')
        c = '1';
    if (c == 'O')
        c = '0';
    // The bound of 32 keeps the terminating null of kAlphabet from matching as a digit.
    for (int d = 0; d < 32; ++d)
        if (kAlphabet[d] == c)
            return d;
    return -1;
}

// The code in its stored form when its characters and check are right, else empty.
std::string storedForm(const std::string& typed) {
    std::string stored;
    std::array<int, kRankDigits> digits{};
    for (char c : typed) {
        if (c == ' ' || c == '-' || c == '\t')
            continue;
        const int digit = digitOf(c);
        if (digit < 0 || stored.size() >= static_cast<size_t>(DealCode::kLength))
            return std::string();
        // Only the rank digits enter the checksum; the last two characters are compared with it
        // below.
        if (stored.size() < static_cast<size_t>(kRankDigits))
            digits[stored.size()] = digit;
        stored += kAlphabet[digit];
    }
    if (stored.size() != static_cast<size_t>(DealCode::kLength))
        return std::string();
    const int check = checkOf(digits);
    // A check of 1020, for example, must appear as the digits 31 and 28.
    if (digitOf(stored[kRankDigits]) != check / 32 || digitOf(stored[kRankDigits + 1]) != check % 32)
        return std::string();
    return stored;
}

// The card order of a code in stored form (stock top first, then each tableau pile top
// first); false when its rank is beyond the last order.
bool cardsOf(const std::string& stored, std::array<int, kCards>& cards) {
    Rank rank;
    // The code holds its least significant digit first, so it is read backwards.
    for (int i = kRankDigits - 1; i >= 0; --i)
        rank.mulAdd(32, static_cast<uint32_t>(digitOf(stored[i])));
    std::array<int, kCards> lehmer{};
    // The last card was folded in last, so its digit comes out first, with radix 1, and the first
    // card's last, with radix 52.
    for (int i = kCards - 1; i >= 0; --i)
        lehmer[i] = static_cast<int>(rank.divide(static_cast<uint32_t>(kCards - i)));
    // Anything left after all 52 radices means the rank is 52! or more, which 46 digits can
    // express.
    if (!rank.isZero())
        return false;
    bool used[kCards] = {};
    for (int i = 0; i < kCards; ++i) {
        int value = 0;
        // Picks the unused value with lehmer[i] unused values below it: with 0 and 2 used, digit 1
        // gives 3. The digit is less than the number of unused values, so the search ends inside
        // the array.
        for (int smaller = lehmer[i];; ++value)
            if (!used[value] && smaller-- == 0)
                break;
        used[value] = true;
        cards[i] = value;
    }
    return true;
}

} // namespace

std::string DealCode::of(const STable& dealt) {
    if (!isDealtShape(dealt))
        return std::string();
    bool used[kCards] = {};
    Rank rank;
    for (int pile : codePiles()) {
        const Deck& deck = *dealt.getDeck(pile);
        for (int i = 0; i < deck.getCardsCount(); ++i) {
            const int value = deck.getCardAt(i).value;
            // The range test must precede the lookup in used; a repeated card also yields an empty
            // code.
            if (value < 0 || value >= kCards || used[value])
                return std::string();
            int smaller = 0;
            for (int v = 0; v < value; ++v)
                smaller += used[v] ? 0 : 1;
            used[value] = true;
            // The Lehmer digit of this place has the radix of the cards still left.
            int left = 0;
            for (bool u : used)
                left += u ? 0 : 1;
            // If the first two cards are 5 and 9, their digits are 5 and 8, since 5 is already
            // used, and the rank becomes 5 * 51 + 8 = 263.
            rank.mulAdd(static_cast<uint32_t>(left + 1), static_cast<uint32_t>(smaller));
        }
    }
    std::array<int, kRankDigits> digits{};
    for (int& digit : digits)
        digit = static_cast<int>(rank.divide(32));
    std::string code;
    for (int digit : digits)
        code += kAlphabet[digit];
    const int check = checkOf(digits);
    code += kAlphabet[check / 32];
    code += kAlphabet[check % 32];
    return code;
}

bool DealCode::deal(const std::string& code, STable& table) {
    std::array<int, kCards> cards{};
    const std::string stored = storedForm(code);
    if (stored.empty() || !cardsOf(stored, cards))
        return false;
    table.reset();
    table.init();
    // Every deal has the same shape: keep it and put the code's cards in their places.
    int next = 0;
    for (int pile : codePiles()) {
        Deck& deck = *table.getDeck(pile);
        // Both counts are taken before the pile is emptied, because they describe the layout to
        // restore.
        const int count = deck.getCardsCount();
        const int open = deck.getOpenCardsCount();
        deck.clear();
        for (int i = 0; i < count; ++i)
            deck.addCard(Card(static_cast<CardEnum>(cards[next++])));
        deck.setOpenCardsCount(open);
    }
    return true;
}

std::string DealCode::normalised(const std::string& typed) {
    std::string stored = storedForm(typed);
    std::array<int, kCards> cards{};
    // A matching checksum is not enough, so the rank is decoded too, and the cards are discarded.
    return !stored.empty() && cardsOf(stored, cards) ? stored : std::string();
}

std::string DealCode::grouped(const std::string& code) {
    std::string text;
    for (size_t i = 0; i < code.size(); ++i) {
        // The blanks do no harm when the text is typed back, as storedForm skips them.
        if (i > 0 && i % 6 == 0)
            text += ' ';
        text += code[i];
    }
    return text;
}
