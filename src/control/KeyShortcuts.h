#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/KeyModifiers.h"

// The desktop's keyboard shortcuts: which game command a key press stands for. A shortcut is
// only another way to give the command its button or tap gives, with the same rules.
class KeyShortcuts {
public:
    // The commands a key can give.
    enum class Command {
        None,
        // Escape (the phone's back key): closes the topmost dialog or pop-up.
        CloseTopmost,
        // Ctrl+Z: undoes the last move.
        Undo,
        // Ctrl+Shift+Z or Ctrl+Y: plays the last undone move again.
        Redo,
        // Ctrl+N: starts a new game, as the game menu's new game does.
        NewGame,
        // Ctrl+Q: saves and quits, as closing the window does.
        Quit,
        // H: plays a hint.
        Hint,
        // Space: draws from the stock (or turns the waste over), as a tap on the stock does.
        Draw,
        // F1: opens the help screen, as the game menu's help does.
        Help,
    };

    // The command of a key pressed with the given modifiers; None for every other chord (a
    // shortcut takes exactly its own modifiers, so Ctrl+Alt+Z or Ctrl+H give nothing).
    static Command commandFor(engine::KeyCode key, const engine::KeyModifiers& modifiers);

private:
    KeyShortcuts() = delete;
};
