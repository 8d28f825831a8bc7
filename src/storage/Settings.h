#pragma once

#include <cstdint>

// The five layout and appearance choices of the player, read together from the user settings
// and passed around by value. The initial values are those of a fresh install.
struct Settings {
    // Index into the table-background pictures; 0 is the player's own picture.
    int32_t gameBackground = 1;
    // Index into the card-back pictures, 0 to 20.
    int32_t cardBackground = 0;
    // Whether the table is laid out for the left hand.
    bool leftHand = false;
    // Whether three cards are turned from the stock at a time.
    bool drawThree = false;
    // Card-face style, 0 or 1.
    int32_t cardFace = 0;
};
