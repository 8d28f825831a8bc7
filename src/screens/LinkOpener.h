#pragma once

#include <string>

// Opens a link of the game (an address or a keyword such as "rateapp") with the platform's
// browser; where the platform has no program to open it, the game's own alert shows the
// address instead, so that the player can copy it.
class LinkOpener {
public:
    // Opens url, or shows its address in an alert on the running scene.
    static void open(const std::string& url);

private:
    LinkOpener() = delete;
};
