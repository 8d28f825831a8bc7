/*
 * Keeps registrations in the order they were added and calls those whose name matches a post.
 * Removal marks an entry, and compact() deletes marked entries only when posting_ is back at 0, so
 * call-backs may unregister observers or post again while an outer post still walks the vector.
 */
#include "engine/events/NotificationCenter.h"

#include <algorithm>

namespace engine {

void NotificationCenter::addObserver(const void* observer, const std::string& name,
                                     const std::function<void(Object*)>& callback) {
    if (!callback)
        return;
    // Equal pairs of observer and name are not merged: registering twice gives two calls per post,
    // and one removeObserver ends both.
    registrations_.push_back(new Registration{observer, name, callback, false});
}

int NotificationCenter::post(const std::string& name, Object* object) {
    ++posting_;
    int called = 0;
    const size_t count = registrations_.size();
    for (size_t i = 0; i < count; ++i) {
        Registration* r = registrations_[i];
        if (r->removed || r->name != name)
            continue;
        ++called;
        r->callback(object);
    }
    --posting_;
    compact();
    return called;
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    for (Registration* r : registrations_)
        if (r->observer == observer && r->name == name)
            r->removed = true;
    compact();
}

int NotificationCenter::removeAllObservers(const void* observer) {
    int n = 0;
    for (Registration* r : registrations_) {
        // An entry marked earlier in a running post is still in the vector; skipping it keeps it
        // from being counted twice.
        if (r->observer == observer && !r->removed) {
            r->removed = true;
            ++n;
        }
    }
    compact();
    return n;
}

int NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<int>(std::count_if(registrations_.begin(), registrations_.end(),
                                          [&](const Registration* r) { return !r->removed && r->name == name; }));
}

void NotificationCenter::clear() {
    for (Registration* r : registrations_)
        r->removed = true;
    compact();
}

void NotificationCenter::compact() {
    // A nested post gets here with posting_ still above 0 and leaves the sweep to the outermost
    // one.
    if (posting_ > 0)
        return;
    auto it = std::remove_if(registrations_.begin(), registrations_.end(), [](Registration* r) {
        if (!r->removed)
            return false;
        delete r;
        return true;
    });
    registrations_.erase(it, registrations_.end());
}

} // namespace engine
