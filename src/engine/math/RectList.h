#pragma once

#include "engine/math/Rect.h"

#include <array>

namespace engine {

// A few rectangles that together hold every rectangle added: the parts of the screen a frame
// draws again. Rectangles that overlap or touch are merged into one; when the list is full,
// the two whose merging adds the least area are. So two changes far apart (a bar at the top,
// a card at the bottom) stay two small parts instead of one box spanning the screen between.
class RectList {
public:
    static constexpr int kCapacity = 4;

    // Adds r (nothing when it is empty).
    void add(const Rect& r);
    void clear() { count_ = 0; }

    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    const Rect& operator[](int i) const { return rects_[i]; }
    const Rect* begin() const { return rects_.data(); }
    const Rect* end() const { return rects_.data() + count_; }

    // The smallest rectangle holding all of them (empty when there are none).
    Rect bounds() const;
    // The sum of their areas.
    float area() const;

private:
    void removeAt(int i) { rects_[i] = rects_[--count_]; }

    std::array<Rect, kCapacity> rects_{};
    int count_ = 0;
};

} // namespace engine
