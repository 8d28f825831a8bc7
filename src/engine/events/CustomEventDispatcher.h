#pragma once

#include "engine/events/CustomEvent.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Custom events by name: listeners register a call-back for a name, and dispatching the name
// calls them in the order of registration with the event's user data. Listeners added during a
// dispatch are not called by it; listeners removed meanwhile are not called any more. A
// listener may name an owner: a node removes its own listeners when it is destroyed, so no
// call-back outlives the node it captured. Main thread only: a platform thread must queue its
// dispatch on the main thread.
class CustomEventDispatcher {
public:
    // A registration handle; 0 is never used.
    using ListenerId = unsigned long;

    CustomEventDispatcher() = default;
    CustomEventDispatcher(const CustomEventDispatcher&) = delete;
    CustomEventDispatcher& operator=(const CustomEventDispatcher&) = delete;
    // Removes every listener.
    ~CustomEventDispatcher() { clear(); }

    // Registers callback for name under owner (may be null: then only its handle or the name
    // removes it); returns its handle (0 when callback is empty).
    ListenerId addListener(const std::string& name, const std::function<void(CustomEvent&)>& callback,
                           const void* owner = nullptr);

    // Calls every listener of name with the pointer userData; returns how many were called.
    int dispatch(const std::string& name, void* userData);

    // Calls every listener of name with no data; returns how many were called.
    int dispatch(const std::string& name, std::nullptr_t = nullptr);

    // Calls every listener of name with the text; returns how many were called. The character
    // pointer form takes any C string, const or not (null gives an empty text), so that a text
    // never goes out as an opaque pointer.
    int dispatch(const std::string& name, const std::string& text);
    int dispatch(const std::string& name, const char* text);

    // Removes one listener.
    void removeListener(ListenerId id);

    // Removes every listener of name.
    void removeAllListeners(const std::string& name);

    // Removes every listener registered under owner; returns how many there were.
    int removeListenersOf(const void* owner);

    // The number of listeners of name.
    int listenerCount(const std::string& name) const;

    // Removes every listener.
    void clear();

private:
    struct Listener {
        ListenerId id;
        std::string name;
        std::function<void(CustomEvent&)> callback;
        const void* owner;
        bool removed;
    };

    int deliver(CustomEvent& event);
    void compact();

    std::vector<Listener*> listeners_;
    ListenerId nextId_ = 1;
    int dispatching_ = 0;
};

} // namespace engine
