#pragma once

#include <cstdint>

namespace engine {

// Counts the changes to anything a frame shows: a node's drawn state, a node added or removed,
// a picture replaced, the screen's geometry. The director compares the count with the one of
// its last drawn frame and draws again only when it moved. Main thread only, like the nodes.
class ScreenChanges {
public:
    // Records that what the next frame shows differs from the last drawn one.
    static void mark() { ++generation_; }

    // The number of changes recorded so far.
    static uint64_t generation() { return generation_; }

private:
    static inline uint64_t generation_ = 0;
};

} // namespace engine
