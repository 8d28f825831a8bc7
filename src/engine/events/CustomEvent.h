#pragma once

#include <string>

namespace engine {

// One dispatch of a custom event: its name and the user data it carries, either an opaque
// pointer or a text (a file path, a command word).
class CustomEvent {
public:
    // An event named name carrying userData and text.
    CustomEvent(const std::string& name, void* userData, const std::string& text)
        : name_(name), userData_(userData), text_(text) {}

    // The event's name.
    const std::string& name() const { return name_; }

    // The pointer given to dispatch (null when none was given).
    void* userData() const { return userData_; }

    // The text given to dispatch (empty when none was given).
    const std::string& text() const { return text_; }

private:
    std::string name_;
    void* userData_;
    std::string text_;
};

} // namespace engine
