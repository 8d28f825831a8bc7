#pragma once

namespace engine {

// Base of every reference-counted engine object. A new object holds one reference; release()
// drops one and deletes the object at zero. autorelease() hands that first reference to the
// autorelease pool, which drops it when the pool is drained at the end of the frame step, so an
// object that nobody retained by then is freed. Main thread only.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Adds one reference.
    void retain();

    // Drops one reference; deletes the object when none is left.
    void release();

    // Puts one release in the autorelease pool and returns this object.
    Object* autorelease();

    // The number of references held, including any the pool holds.
    int referenceCount() const { return references_; }

private:
    int references_ = 1;
};

} // namespace engine
