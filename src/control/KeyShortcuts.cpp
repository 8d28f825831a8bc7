/*
 * Maps a key press and its modifiers to one game command in three exclusive steps: Ctrl+Shift
 * chords, Ctrl chords, then bare keys. It keeps no state and carries out nothing itself.
 */
#include "control/KeyShortcuts.h"

using engine::KeyCode;

KeyShortcuts::Command KeyShortcuts::commandFor(KeyCode key, const engine::KeyModifiers& modifiers) {
    const bool ctrlOnly = modifiers.control && !modifiers.shift && !modifiers.alt;
    const bool ctrlShift = modifiers.control && modifiers.shift && !modifiers.alt;
    if (ctrlShift)
        return key == KeyCode::Z ? Command::Redo : Command::None;
    if (ctrlOnly) {
        switch (key) {
        case KeyCode::Z:
            return Command::Undo;
        case KeyCode::Y:
            return Command::Redo;
        case KeyCode::N:
            return Command::NewGame;
        case KeyCode::Q:
            return Command::Quit;
        default:
            return Command::None;
        }
    }
    // Chords with Alt and those with Shift alone end here, so Shift+H gives None and not Hint.
    if (!modifiers.none())
        return Command::None;
    switch (key) {
    case KeyCode::Back:
        return Command::CloseTopmost;
    case KeyCode::H:
        return Command::Hint;
    case KeyCode::Space:
        return Command::Draw;
    case KeyCode::F1:
        return Command::Help;
    default:
        return Command::None;
    }
}
