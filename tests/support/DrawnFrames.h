#pragma once

#include "engine/director/Director.h"

#include <cstdint>
#include <vector>

namespace testsupport {

// Whether each of frames frame steps drew a frame; stepOnce makes one step (and whatever a
// test does with it, such as moving a clock on).
template <class Step>
std::vector<bool> drawnFrames(int frames, Step stepOnce) {
    engine::Director* director = engine::Director::instance();
    std::vector<bool> drawn;
    for (int i = 0; i < frames; ++i) {
        const uint64_t before = director->drawnFrameCount();
        stepOnce();
        drawn.push_back(director->drawnFrameCount() > before);
    }
    return drawn;
}

// How many of the steps drew a frame.
inline int countDrawn(const std::vector<bool>& drawn) {
    int n = 0;
    for (bool d : drawn)
        n += d ? 1 : 0;
    return n;
}

} // namespace testsupport
