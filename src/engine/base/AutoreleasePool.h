#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Object;

// Holds one pending release for each object handed to it; the director drains it once per frame
// step, after the frame's updates and drawing. Main thread only.
class AutoreleasePool {
public:
    // The one pool of the process.
    static AutoreleasePool& instance();

    // Takes over one reference of obj, dropped at the next drain.
    void add(Object* obj);

    // Drops every pending reference, in the order they were added. Objects autoreleased by the
    // destructors that run meanwhile are released in the same drain.
    void drain();

    // Whether obj has a pending release.
    bool contains(const Object* obj) const;

    // The number of pending releases.
    size_t size() const { return objects_.size(); }

private:
    AutoreleasePool() = default;

    std::vector<Object*> objects_;
};

} // namespace engine
