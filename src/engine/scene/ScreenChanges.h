#pragma once

#include "engine/math/Rect.h"
#include "engine/math/RectList.h"

#include <cstdint>

namespace engine {

class Node;

// Records the changes to anything a frame shows, and where on screen they are: a node's drawn
// state, a node added or removed, a picture replaced, the screen's geometry. The director
// draws a frame only when the count of changes moved since its last frame, and then only the
// part of the screen that changed: the places the changed nodes were drawn in and the places
// they are in now. Main thread only, like the nodes.
class ScreenChanges {
public:
    // Records a change that the next frame's walk of the tree places (a node marked changed).
    static void mark() { ++generation_; }

    // Records a change inside a rectangle of world space (design units); inLayerOver: the
    // change is inside a see-through layer over the whole screen (ColorLayer::dimsAllOf),
    // whose drawing covers what lies beneath it.
    static void markArea(const Rect& world, bool inLayerOver = false);

    // Records a change of unknown extent: the next frame is drawn whole.
    static void markAll();

    // The number of changes recorded so far.
    static uint64_t generation() { return generation_; }

    // The number of changes of unknown extent recorded so far (markAll): pictures made of
    // the screen's content before one may show what is no longer there.
    static uint64_t wholeChanges() { return wholeChanges_; }

    // Takes the changes for the frame of the tree under root (which may be null): adds the
    // places of the nodes marked changed and clears their marks, then forgets everything
    // recorded. True when the frame may be limited to the parts in area (none when nothing
    // visible changed); false when it must be drawn whole.
    static bool takeArea(Node* root, RectList& area);

    // Of the parts the last takeArea gave, those changed outside see-through layers over the
    // whole screen (all of them, where nothing was marked inside one); none when none did.
    static const RectList& areaBeneathLayers() { return takenBeneath_; }

private:
    static inline uint64_t generation_ = 0;
    static inline uint64_t wholeChanges_ = 0;
    static inline RectList area_;
    static inline RectList beneath_;
    static inline RectList takenBeneath_;
    static inline bool everything_ = true;
};

} // namespace engine
