#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Object;

// Named notifications: observers register a call-back under a name, and posting the name calls
// every call-back registered for it, in the order of registration. An observer is any object
// address used as a handle for removal. Observers added while a name is being posted are not
// called by that post; observers removed meanwhile are not called any more. Main thread only.
class NotificationCenter {
public:
    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;
    // Removes every registration.
    ~NotificationCenter() { clear(); }

    // Registers callback for name on behalf of observer. The call-back receives the object given
    // to post (may be null).
    void addObserver(const void* observer, const std::string& name,
                     const std::function<void(Object*)>& callback);

    // Calls every call-back registered for name with object; returns how many were called.
    int post(const std::string& name, Object* object = nullptr);

    // Removes observer's registrations for name.
    void removeObserver(const void* observer, const std::string& name);

    // Removes every registration of observer; returns how many there were.
    int removeAllObservers(const void* observer);

    // The number of registrations for name.
    int observerCount(const std::string& name) const;

    // Removes every registration.
    void clear();

private:
    struct Registration {
        const void* observer;
        std::string name;
        std::function<void(Object*)> callback;
        bool removed;
    };

    void compact();

    std::vector<Registration*> registrations_;
    int posting_ = 0;
};

} // namespace engine
