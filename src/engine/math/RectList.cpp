#include "engine/math/RectList.h"

namespace engine {

namespace {

bool overlapsOrTouches(const Rect& a, const Rect& b) {
    return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() && b.minY() <= a.maxY();
}

float areaOf(const Rect& r) {
    return r.size.width * r.size.height;
}

// The area merging a and b adds to what the two cover apart (overlaps are counted twice, which
// only makes overlapping ones cheaper to merge).
float mergeCost(const Rect& a, const Rect& b) {
    return areaOf(a.unionWith(b)) - areaOf(a) - areaOf(b);
}

} // namespace

void RectList::add(const Rect& r) {
    if (r.isEmpty())
        return;
    // Whatever it overlaps becomes part of it, again until it overlaps nothing kept.
    Rect merged = r;
    for (int i = 0; i < count_;) {
        if (overlapsOrTouches(rects_[i], merged)) {
            merged = merged.unionWith(rects_[i]);
            removeAt(i);
            i = 0;
        } else {
            ++i;
        }
    }
    if (count_ < kCapacity) {
        rects_[count_++] = merged;
        return;
    }
    // Full: of the kept ones and the new one, the pair that merges at least cost is merged,
    // and the result added again (it may now overlap another).
    int bestI = -1, bestJ = 0;
    float best = mergeCost(merged, rects_[0]);
    for (int j = 1; j < count_; ++j) {
        const float cost = mergeCost(merged, rects_[j]);
        if (cost < best) {
            best = cost;
            bestJ = j;
        }
    }
    for (int i = 0; i < count_; ++i)
        for (int j = i + 1; j < count_; ++j) {
            const float cost = mergeCost(rects_[i], rects_[j]);
            if (cost < best) {
                best = cost;
                bestI = i;
                bestJ = j;
            }
        }
    if (bestI < 0) {
        const Rect both = merged.unionWith(rects_[bestJ]);
        removeAt(bestJ);
        add(both);
        return;
    }
    const Rect pair = rects_[bestI].unionWith(rects_[bestJ]);
    // The higher index first, so that the lower one still names the same rectangle.
    removeAt(bestJ);
    removeAt(bestI);
    add(pair);
    add(merged);
}

Rect RectList::bounds() const {
    if (count_ == 0)
        return Rect();
    Rect all = rects_[0];
    for (int i = 1; i < count_; ++i)
        all = all.unionWith(rects_[i]);
    return all;
}

float RectList::area() const {
    float sum = 0.0f;
    for (const Rect& r : *this)
        sum += areaOf(r);
    return sum;
}

} // namespace engine
