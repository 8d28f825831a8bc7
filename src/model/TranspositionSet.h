#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The positions one search has already met, as 64-bit keys in buckets of one cache line each,
// in a table that doubles as it fills, up to a memory limit. A key's bucket comes from its high
// half only, so the variants of one position (keys that differ from the position's own key in
// the low half) all land in the bucket of that position: one memory access answers whether the
// position or its variant was met. Owned by one search; never shared.
class TranspositionSet {
public:
    // A set that may grow to maxBytes of buckets.
    explicit TranspositionSet(size_t maxBytes);

    // Adds key. Inserted when it was new, Known when it was there already, Full when the set
    // may not grow any further (the key is then not stored).
    enum class Outcome { Inserted, Known, Full };
    Outcome insert(uint64_t key) { return insertUnlessKnown(key, key); }

    // Adds variant unless it or key is stored; variant must share key's high 32 bits.
    Outcome insertUnlessKnown(uint64_t key, uint64_t variant);

    // Whether key is stored.
    bool contains(uint64_t key) const;

    // Asks the processor to fetch key's bucket into its cache ahead of an insert, so that the
    // memory access runs while the caller does other work; changes nothing.
    void prefetch(uint64_t key) const { __builtin_prefetch(&buckets[home(key)]); }

    // Number of keys stored.
    size_t size() const { return used; }

    // Bytes the buckets take now.
    size_t bytes() const { return buckets.size() * sizeof(Bucket); }

    // The most bytes the buckets took at once, counting the old and new ones while growing.
    size_t peakBytes() const { return peak; }

private:
    static constexpr int kSlots = 8;
    struct alignas(64) Bucket {
        uint64_t slots[kSlots];
    };

    // The bucket key's search starts at.
    size_t home(uint64_t key) const { return static_cast<size_t>(key >> 32) & (buckets.size() - 1); }

    // Doubles the buckets; false when that would pass the memory limit.
    bool grow();

    // Stores key (not 0) without looking at the load.
    void place(uint64_t key);

    std::vector<Bucket> buckets;
    size_t used = 0;
    size_t peak = 0;
    size_t maxBuckets;
};
