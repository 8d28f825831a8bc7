#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The positions one search has already met, as 64-bit keys in an open-addressed table that
// doubles as it fills, up to a memory limit. Owned by one search; never shared.
class TranspositionSet {
public:
    // A set that may grow to maxBytes of slots.
    explicit TranspositionSet(size_t maxBytes);

    // Adds key. Inserted when it was new, Known when it was there already, Full when the set
    // may not grow any further (the key is then not stored).
    enum class Outcome { Inserted, Known, Full };
    Outcome insert(uint64_t key);

    // Whether key is stored.
    bool contains(uint64_t key) const;

    // Number of keys stored.
    size_t size() const { return used; }

    // Bytes the slots take now.
    size_t bytes() const { return slots.size() * sizeof(uint64_t); }

    // The most bytes the slots took at once, counting the old and new slots while growing.
    size_t peakBytes() const { return peak; }

private:
    // Doubles the slots; false when that would pass the memory limit.
    bool grow();

    // Stores key (not 0) in slots without looking at the load.
    void place(uint64_t key);

    std::vector<uint64_t> slots;
    size_t used = 0;
    size_t peak = 0;
    size_t maxSlots;
};
