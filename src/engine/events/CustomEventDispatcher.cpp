/*
 * Keeps the listeners in one vector in the order they were added. The dispatch overloads wrap
 * their argument in a CustomEvent and end in deliver(). Removal only sets a flag, and compact()
 * frees flagged entries once no delivery is running, so a call-back may remove listeners, itself
 * included, or dispatch again.
 */
#include "engine/events/CustomEventDispatcher.h"

#include <algorithm>

namespace engine {

CustomEventDispatcher::ListenerId CustomEventDispatcher::addListener(
    const std::string& name, const std::function<void(CustomEvent&)>& callback, const void* owner) {
    if (!callback)
        return 0;
    // Ids count up from 1, so the 0 returned for an empty call-back matches no listener in
    // removeListener.
    const ListenerId id = nextId_++;
    listeners_.push_back(new Listener{id, name, callback, owner, false});
    return id;
}

int CustomEventDispatcher::dispatch(const std::string& name, void* userData) {
    CustomEvent event(name, userData, std::string());
    return deliver(event);
}

int CustomEventDispatcher::dispatch(const std::string& name, std::nullptr_t) {
    return dispatch(name, static_cast<void*>(nullptr));
}

int CustomEventDispatcher::dispatch(const std::string& name, const std::string& text) {
    CustomEvent event(name, nullptr, text);
    return deliver(event);
}

int CustomEventDispatcher::dispatch(const std::string& name, const char* text) {
    // A std::string must not be built from a null pointer, hence the test.
    return dispatch(name, text ? std::string(text) : std::string());
}

int CustomEventDispatcher::deliver(CustomEvent& event) {
    ++dispatching_;
    int called = 0;
    const size_t count = listeners_.size();
    // Walks by index because a call-back that adds a listener can reallocate the vector; the
    // Listener objects themselves stay where they are.
    for (size_t i = 0; i < count; ++i) {
        Listener* l = listeners_[i];
        if (l->removed || l->name != event.name())
            continue;
        ++called;
        l->callback(event);
    }
    --dispatching_;
    compact();
    return called;
}

void CustomEventDispatcher::removeListener(ListenerId id) {
    for (Listener* l : listeners_)
        if (l->id == id)
            l->removed = true;
    compact();
}

void CustomEventDispatcher::removeAllListeners(const std::string& name) {
    for (Listener* l : listeners_)
        if (l->name == name)
            l->removed = true;
    compact();
}

int CustomEventDispatcher::removeListenersOf(const void* owner) {
    // Listeners without an owner store null, so a null argument would otherwise remove all of
    // those.
    if (!owner)
        return 0;
    int removed = 0;
    for (Listener* l : listeners_)
        if (!l->removed && l->owner == owner) {
            l->removed = true;
            ++removed;
        }
    compact();
    return removed;
}

int CustomEventDispatcher::listenerCount(const std::string& name) const {
    return static_cast<int>(std::count_if(listeners_.begin(), listeners_.end(),
                                          [&](const Listener* l) { return !l->removed && l->name == name; }));
}

void CustomEventDispatcher::clear() {
    for (Listener* l : listeners_)
        l->removed = true;
    compact();
}

void CustomEventDispatcher::compact() {
    if (dispatching_ > 0)
        return;
    // The predicate runs once per entry, so each flagged listener is deleted once; erase then
    // drops the leftover pointers without following them.
    auto it = std::remove_if(listeners_.begin(), listeners_.end(), [](Listener* l) {
        if (!l->removed)
            return false;
        delete l;
        return true;
    });
    listeners_.erase(it, listeners_.end());
}

} // namespace engine
