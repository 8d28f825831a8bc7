/*
 * Checks a rectangle list of fixed capacity that merges its entries as it grows. One test compares
 * the parts left by short sequences of adds with a table. The other adds forty rectangles and
 * verifies the list's promises after each one. Both read the parts straight after add, so all
 * merging must be finished when add returns.
 */
#include "engine/math/RectList.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Rect;
using engine::RectList;

namespace {

struct Case {
    const char* what;
    std::vector<Rect> added;
    std::vector<Rect> parts;  // in any order
};

// Looks at every position, because merging decides where a part ends up in the list.
bool holdsPart(const RectList& list, const Rect& part) {
    for (const Rect& r : list)
        if (r == part)
            return true;
    return false;
}

} // namespace

TEST(RectList, KeepsChangesApartAndMergesThoseThatMeetOrOverflowIt) {
    // In the "full" cases four parts are held when a fifth rectangle arrives. Joining the two that
    // lie 2 apart gives 22 by 10, an area of 220 against 200 for the pair, so only 20 is added;
    // the other corners are 490 apart and would cost far more. In the bridge case the new strip
    // spans x 5 to 45, meets both neighbours and leaves one part.
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"an empty rectangle is no change", {Rect(5, 5, 0, 10), Rect(1, 1, 2, 2)}, {Rect(1, 1, 2, 2)}},
        {"far apart stay apart", {Rect(0, 0, 10, 10), Rect(100, 200, 20, 5)}, {Rect(0, 0, 10, 10), Rect(100, 200, 20, 5)}},
        {"overlapping ones merge", {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10)}, {Rect(0, 0, 15, 15)}},
        {"touching ones merge", {Rect(0, 0, 10, 10), Rect(10, 0, 10, 10)}, {Rect(0, 0, 20, 10)}},
        {"one inside another adds nothing", {Rect(0, 0, 50, 50), Rect(10, 10, 5, 5)}, {Rect(0, 0, 50, 50)}},
        {"a bridge joins two that lay apart",
         {Rect(0, 0, 10, 10), Rect(40, 0, 10, 10), Rect(5, 2, 40, 2)},
         {Rect(0, 0, 50, 10)}},
        {"a merge that reaches a third takes it in too",
         {Rect(0, 0, 10, 10), Rect(30, 0, 10, 10), Rect(60, 0, 10, 10), Rect(8, 0, 55, 10)},
         {Rect(0, 0, 70, 10)}},
        {"full, the cheapest pair merges: the two close together",
         {Rect(0, 0, 10, 10), Rect(500, 0, 10, 10), Rect(0, 500, 10, 10), Rect(500, 500, 10, 10), Rect(512, 500, 10, 10)},
         {Rect(0, 0, 10, 10), Rect(500, 0, 10, 10), Rect(0, 500, 10, 10), Rect(500, 500, 22, 10)}},
        {"full, the new one may merge with one kept",
         {Rect(0, 0, 10, 10), Rect(500, 0, 10, 10), Rect(0, 500, 10, 10), Rect(500, 500, 10, 10), Rect(0, 12, 10, 10)},
         {Rect(0, 0, 10, 22), Rect(500, 0, 10, 10), Rect(0, 500, 10, 10), Rect(500, 500, 10, 10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectList list;
        for (const Rect& r : c.added)
            list.add(r);
        // With equal counts and distinct expected parts, finding each of them also rules out extra
        // ones.
        ASSERT_EQ(list.size(), static_cast<int>(c.parts.size()));
        for (const Rect& part : c.parts)
            EXPECT_TRUE(holdsPart(list, part)) << part.minX() << ", " << part.minY();
    }
}

TEST(RectList, EveryRectangleAddedStaysInsideAPartWhateverTheOrder) {
    // A spread of changes, many more than the list keeps: each must be drawn again, so each
    // lies wholly inside one part, and the parts never overlap.
    RectList list;
    std::vector<Rect> added;
    for (int i = 0; i < 40; ++i) {
        // Remainders scatter the rectangles in a repeatable way: i = 9 gives x 33, y 19, width 5
        // and height 6.
        const Rect r(static_cast<float>((i * 37) % 300), static_cast<float>((i * 91) % 200), 3.0f + i % 7, 2.0f + i % 5);
        added.push_back(r);
        list.add(r);
        ASSERT_LE(list.size(), RectList::kCapacity);
        // Earlier rectangles are checked again after each add, since a merge may replace the part
        // that covered them.
        for (const Rect& a : added) {
            bool inside = false;
            for (const Rect& part : list)
                inside = inside || part.containsRect(a);
            ASSERT_TRUE(inside) << "after " << i + 1 << " added";
        }
        for (int p = 0; p < list.size(); ++p)
            for (int q = p + 1; q < list.size(); ++q)
                ASSERT_FALSE(list[p].intersects(list[q]));
    }
    float sum = 0.0f;
    for (const Rect& part : list)
        sum += part.size.width * part.size.height;
    // The plain sum counts no ground twice only because the parts are disjoint, as checked above.
    EXPECT_FLOAT_EQ(list.area(), sum);
    const Rect all = list.bounds();
    for (const Rect& part : list)
        EXPECT_TRUE(all.containsRect(part));
}
