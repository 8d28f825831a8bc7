/*
 * Counts references without locking; autorelease leaves the count unchanged until the pool's drain
 * calls release.
 */
#include "engine/base/Object.h"

#include "engine/base/AutoreleasePool.h"

namespace engine {

Object::~Object() = default;

void Object::retain() {
    ++references_;
}

void Object::release() {
    if (--references_ == 0)
        delete this;
}

Object* Object::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

} // namespace engine
