#include "model/TranspositionSet.h"

namespace {

constexpr size_t kFirstSlots = size_t(1) << 14;

// Slot value 0 marks an empty slot, so the one key 0 is stored as 1 instead.
uint64_t stored(uint64_t key) { return key == 0 ? 1 : key; }

// The first size: kFirstSlots, or the largest power of two the limit allows (at least 16).
size_t firstSlots(size_t maxSlots) {
    size_t n = kFirstSlots;
    while (n > 16 && n > maxSlots)
        n /= 2;
    return n;
}

} // namespace

TranspositionSet::TranspositionSet(size_t maxBytes)
    : slots(firstSlots(maxBytes / sizeof(uint64_t)), 0), peak(slots.size() * sizeof(uint64_t)),
      maxSlots(maxBytes / sizeof(uint64_t)) {}

TranspositionSet::Outcome TranspositionSet::insert(uint64_t key) {
    key = stored(key);
    const size_t mask = slots.size() - 1;
    for (size_t i = static_cast<size_t>(key) & mask;; i = (i + 1) & mask) {
        if (slots[i] == key)
            return Outcome::Known;
        if (slots[i] == 0)
            break;
    }
    // Kept at most half full, so a search for a missing key stays short.
    if ((used + 1) * 2 > slots.size() && !grow()) {
        // A full set at its limit may still take keys up to three quarters of its slots.
        if ((used + 1) * 4 > slots.size() * 3)
            return Outcome::Full;
    }
    place(key);
    ++used;
    return Outcome::Inserted;
}

bool TranspositionSet::contains(uint64_t key) const {
    key = stored(key);
    const size_t mask = slots.size() - 1;
    for (size_t i = static_cast<size_t>(key) & mask; slots[i] != 0; i = (i + 1) & mask)
        if (slots[i] == key)
            return true;
    return false;
}

bool TranspositionSet::grow() {
    const size_t bigger = slots.size() * 2;
    if (bigger > maxSlots)
        return false;
    std::vector<uint64_t> old(bigger, 0);
    const size_t both = (slots.size() + bigger) * sizeof(uint64_t);
    if (both > peak)
        peak = both;
    old.swap(slots);
    for (uint64_t key : old)
        if (key != 0)
            place(key);
    return true;
}

void TranspositionSet::place(uint64_t key) {
    const size_t mask = slots.size() - 1;
    size_t i = static_cast<size_t>(key) & mask;
    while (slots[i] != 0)
        i = (i + 1) & mask;
    slots[i] = key;
}
