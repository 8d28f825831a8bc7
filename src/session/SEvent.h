#pragma once

// The kinds of event the game announces on its event bus. The numbers are fixed: each one is the
// index of that event's listener set, and 9 is unassigned: nothing posts it or listens to it.
enum SEvent : int {
    GameStarted = 0,       // a deal (new game, replay or the first table) is ready to play
    MoveMade = 1,          // a move, draw or recycle was completed and saved (undo posts nothing)
    GameWon = 2,           // the table is solved; posted before that move's MoveMade
    GameAbandoned = 3,     // a new game replaces an unsolved table
    GamePaused = 4,        // the app went to the background
    GameResumed = 5,       // the app came back, or start-up finished
    CardBgSet = 6,         // the player chose another card back
    GameBgSet = 7,         // the player chose another (or a new own) table background
    LeftHandSet = 8,       // the left-handed layout was switched
    DrawThreeSet = 10,     // the draw mode was switched
    CardFaceSet = 11,      // the player chose another card-face style
    AutofinishOffered = 12 // the automatic finish was just offered
};
