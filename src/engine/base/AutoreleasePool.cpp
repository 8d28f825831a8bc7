/*
 * Queues object releases and carries them out in batches until none remain.
 */
#include "engine/base/AutoreleasePool.h"

#include "engine/base/Object.h"

#include <algorithm>

namespace engine {

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Object* obj) {
    if (obj)
        objects_.push_back(obj);
}

void AutoreleasePool::drain() {
    while (!objects_.empty()) {
        std::vector<Object*> batch;
        // Emptying objects_ first keeps the loop's iterators valid, since a destructor run by
        // release may call add.
        batch.swap(objects_);
        for (Object* obj : batch)
            obj->release();
    }
}

bool AutoreleasePool::contains(const Object* obj) const {
    return std::find(objects_.begin(), objects_.end(), obj) != objects_.end();
}

} // namespace engine
