/*
 * Tests a set of 64-bit keys that grows up to a memory limit and answers each insert with
 * Inserted, Known or Full. The tests cover the lookup of a key together with a variant of it,
 * growth without losing keys, and the behaviour once the limit is reached.
 */
#include "model/TranspositionSet.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Outcome = TranspositionSet::Outcome;

// Well spread keys, as the search makes them.
uint64_t keyOf(uint64_t i) {
    // Both multipliers are odd and the shift step can be reversed, so different i give different
    // keys. The tests rely on this when they expect every first insert to succeed.
    uint64_t x = (i + 1) * 0x9e3779b97f4a7c15ULL;
    x ^= x >> 31;
    return x * 0xbf58476d1ce4e5b9ULL;
}

// insertUnlessKnown answers Known if either the key or the variant is stored, and otherwise adds
// one entry. A stored variant does not make its position known: with only v stored, asking for k
// is still new.
TEST(TranspositionSet, KeysAndVariants) {
    struct Case {
        const char* name;
        uint64_t stored;   // put in first, alone
        uint64_t key;      // then insertUnlessKnown(key, variant)
        uint64_t variant;
        Outcome expect;
    };
    const uint64_t k = 0x123456789abcdef0ULL;
    const uint64_t v = k ^ 0x5555ULL;
    const Case cases[] = {
        {"the same key again", k, k, k, Outcome::Known},
        {"a variant of a stored position", k, k, v, Outcome::Known},
        {"the position of a stored variant is new", v, k, k, Outcome::Inserted},
        {"the same variant again", v, k, v, Outcome::Known},
        {"another variant of a stored variant's position", v, k, k ^ 0x7777ULL, Outcome::Inserted},
        {"a key differing only in its high half", k, k ^ (1ULL << 40), k ^ (1ULL << 40), Outcome::Inserted},
        {"a key whose low half is zero", 0xabcdef0000000000ULL, 0xabcdef0000000000ULL, 0xabcdef0000000000ULL,
         Outcome::Known},
        {"zero and one in the low half are different keys", 0xabcdef0000000001ULL, 0xabcdef0000000002ULL,
         0xabcdef0000000002ULL, Outcome::Inserted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TranspositionSet set(size_t(1) << 20);
        ASSERT_EQ(set.insert(c.stored), Outcome::Inserted);
        EXPECT_EQ(set.insertUnlessKnown(c.key, c.variant), c.expect);
        EXPECT_EQ(set.size(), c.expect == Outcome::Inserted ? 2u : 1u);
    }
}

TEST(TranspositionSet, GrowingKeepsEveryKey) {
    // 300000 keys of 8 bytes take about 2.4 MB, far below this limit of 64 MiB, so Full cannot
    // come up here.
    TranspositionSet set(size_t(64) << 20);
    const size_t firstBytes = set.bytes();
    const uint64_t n = 300000;
    for (uint64_t i = 0; i < n; ++i)
        ASSERT_EQ(set.insert(keyOf(i)), Outcome::Inserted) << i;
    EXPECT_GT(set.bytes(), firstBytes);
    EXPECT_EQ(set.size(), n);
    for (uint64_t i = 0; i < n; ++i) {
        ASSERT_TRUE(set.contains(keyOf(i))) << i;
        ASSERT_EQ(set.insert(keyOf(i)), Outcome::Known) << i;
    }
    for (uint64_t i = n; i < 2 * n; ++i)
        ASSERT_FALSE(set.contains(keyOf(i))) << i;
}

TEST(TranspositionSet, StopsAtItsMemoryLimit) {
    const size_t limit = size_t(1) << 16; // 1024 buckets of 8 keys
    TranspositionSet set(limit);
    uint64_t i = 0;
    // Leaves i at the first key that was refused, so keys 0 to i - 1 are the stored ones.
    while (set.insert(keyOf(i)) == Outcome::Inserted)
        ++i;
    EXPECT_EQ(set.insert(keyOf(i)), Outcome::Full);
    EXPECT_FALSE(set.contains(keyOf(i)));
    // Seven eighths of the slots are used before it says so, and every stored key stays.
    EXPECT_EQ(set.size(), limit / sizeof(uint64_t) * 7 / 8);
    // 65536 bytes hold 8192 keys, of which 7168 may be used. The peak may reach 98304 bytes,
    // enough for a table of half the size beside the full one.
    EXPECT_LE(set.peakBytes(), limit + limit / 2);
    for (uint64_t j = 0; j < i; ++j)
        ASSERT_EQ(set.insert(keyOf(j)), Outcome::Known) << j;
}

} // namespace
