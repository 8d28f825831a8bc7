/*
 * Checks the mapping from a key and its held modifiers to a command, using a table of chords.
 * Since commandFor is static and depends on nothing set up here, no window or game is needed. The
 * table holds the valid chords and also near misses, which must give None.
 */
#include "control/KeyShortcuts.h"

#include <gtest/gtest.h>

using engine::KeyCode;
using engine::KeyModifiers;
using Command = KeyShortcuts::Command;

namespace {

// The order is control, shift, alt, so mods(true, true) is Ctrl+Shift and mods(false, false, true)
// is Alt alone.
KeyModifiers mods(bool control, bool shift = false, bool alt = false) {
    KeyModifiers m;
    m.control = control;
    m.shift = shift;
    m.alt = alt;
    return m;
}

TEST(KeyShortcuts, EachShortcutTakesExactlyItsOwnModifiers) {
    // Redo has two chords, Ctrl+Shift+Z and Ctrl+Y, yet Ctrl+Shift+Y gives None: an extra modifier
    // is never ignored.
    struct Case {
        KeyCode key;
        KeyModifiers modifiers;
        Command command;
    } cases[] = {
        {KeyCode::Back, mods(false), Command::CloseTopmost},
        {KeyCode::Z, mods(true), Command::Undo},
        {KeyCode::Z, mods(true, true), Command::Redo},
        {KeyCode::Y, mods(true), Command::Redo},
        {KeyCode::N, mods(true), Command::NewGame},
        {KeyCode::Q, mods(true), Command::Quit},
        {KeyCode::Q, mods(false), Command::None},
        {KeyCode::H, mods(false), Command::Hint},
        {KeyCode::Space, mods(false), Command::Draw},
        {KeyCode::F1, mods(false), Command::Help},
        // Without Ctrl, Z and N are plain letters; with more than Ctrl they are other chords.
        {KeyCode::Z, mods(false), Command::None},
        {KeyCode::N, mods(false), Command::None},
        {KeyCode::Z, mods(true, false, true), Command::None},
        {KeyCode::Z, mods(true, true, true), Command::None},
        {KeyCode::Y, mods(true, true), Command::None},
        {KeyCode::Y, mods(false), Command::None},
        {KeyCode::N, mods(true, true), Command::None},
        {KeyCode::N, mods(true, false, true), Command::None},
        // The plain keys do nothing with a modifier held.
        {KeyCode::H, mods(true), Command::None},
        {KeyCode::Space, mods(false, true), Command::None},
        {KeyCode::F1, mods(true), Command::None},
        {KeyCode::F1, mods(false, true), Command::None},
        {KeyCode::Back, mods(false, false, true), Command::None},
        {KeyCode::Enter, mods(false), Command::None},
        {KeyCode::Unknown, mods(true), Command::None},
    };
    for (const Case& c : cases) {
        // All cases fail on the same source line, so the trace names the chord. The key is cast to
        // a number to make it printable.
        SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(c.key) << " ctrl " << c.modifiers.control
                                        << " shift " << c.modifiers.shift << " alt " << c.modifiers.alt);
        EXPECT_EQ(KeyShortcuts::commandFor(c.key, c.modifiers), c.command);
    }
}

} // namespace
