#pragma once

namespace engine {

struct Rect;

// Implemented by nodes that clip their children (a scrolling list shows only what lies inside
// its frame). The scene drawer asks every node it visits.
class ClipArea {
public:
    virtual ~ClipArea() = default;

    // Whether the node clips its children now; when it does, worldRect receives the clip
    // rectangle in world space.
    virtual bool clipRectInWorld(Rect& worldRect) const = 0;
};

} // namespace engine
