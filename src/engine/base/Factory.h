#pragma once

#include <new>
#include <utility>

namespace engine {

// The create-and-initialise factory every engine object uses: allocates T without throwing,
// runs its init(args...), and hands it to the autorelease pool. Yields null (and frees the
// object) when allocation or initialisation fails. T's default constructor and its init must be
// reachable from here: public, or this function declared a friend of T (engine classes do that).
template <class T, class... Args>
T* createInitialised(Args&&... args) {
    T* obj = new (std::nothrow) T();
    if (obj && obj->init(std::forward<Args>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

} // namespace engine
