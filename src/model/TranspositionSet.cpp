#include "model/TranspositionSet.h"

namespace {

constexpr size_t kFirstBuckets = size_t(1) << 11;

// Slot value 0 marks an empty slot, so a key whose low half is 0 is stored with a low half of 1.
uint64_t stored(uint64_t key) { return (key & 0xffffffffULL) == 0 ? key | 1 : key; }

// The first size: kFirstBuckets, or the largest power of two the limit allows (at least 1).
size_t firstBuckets(size_t maxBuckets) {
    size_t n = kFirstBuckets;
    while (n > 1 && n > maxBuckets)
        n /= 2;
    return n;
}

} // namespace

TranspositionSet::TranspositionSet(size_t maxBytes)
    : buckets(firstBuckets(maxBytes / sizeof(Bucket)), Bucket {}), peak(buckets.size() * sizeof(Bucket)),
      maxBuckets(maxBytes / sizeof(Bucket)) {}

TranspositionSet::Outcome TranspositionSet::insertUnlessKnown(uint64_t key, uint64_t variant) {
    key = stored(key);
    variant = stored(variant);
    const size_t mask = buckets.size() - 1;
    // A bucket's slots fill in order and are never emptied, so a bucket with a free slot ends
    // the search: no key that starts here was pushed on to the next one. That free slot is
    // where the key goes unless the set grows first.
    uint64_t* open = nullptr;
    for (size_t b = home(key); !open; b = (b + 1) & mask) {
        uint64_t* slots = buckets[b].slots;
        for (int i = 0; i < kSlots; ++i) {
            if (slots[i] == key || slots[i] == variant)
                return Outcome::Known;
            if (slots[i] == 0) {
                open = slots + i;
                break;
            }
        }
    }
    // Kept at most half full, so that few buckets overflow into the next one.
    if ((used + 1) * 2 > buckets.size() * kSlots) {
        if (grow()) {
            place(variant);
            ++used;
            return Outcome::Inserted;
        }
        // A set at its limit may still take keys up to seven eighths of its slots.
        if ((used + 1) * 8 > buckets.size() * kSlots * 7)
            return Outcome::Full;
    }
    *open = variant;
    ++used;
    return Outcome::Inserted;
}

bool TranspositionSet::contains(uint64_t key) const {
    key = stored(key);
    const size_t mask = buckets.size() - 1;
    for (size_t b = home(key);; b = (b + 1) & mask) {
        const uint64_t* slots = buckets[b].slots;
        for (int i = 0; i < kSlots; ++i) {
            if (slots[i] == key)
                return true;
            if (slots[i] == 0)
                return false;
        }
    }
}

bool TranspositionSet::grow() {
    const size_t bigger = buckets.size() * 2;
    if (bigger > maxBuckets)
        return false;
    std::vector<Bucket> old(bigger, Bucket {});
    const size_t both = (buckets.size() + bigger) * sizeof(Bucket);
    if (both > peak)
        peak = both;
    old.swap(buckets);
    for (const Bucket& bucket : old)
        for (uint64_t key : bucket.slots)
            if (key != 0)
                place(key);
    return true;
}

void TranspositionSet::place(uint64_t key) {
    const size_t mask = buckets.size() - 1;
    for (size_t b = home(key);; b = (b + 1) & mask) {
        uint64_t* slots = buckets[b].slots;
        for (int i = 0; i < kSlots; ++i) {
            if (slots[i] == 0) {
                slots[i] = key;
                return;
            }
        }
    }
}
