/*
 * Runs the dialog on one Typing state shared by the alert's key handler and its Play button. A key
 * goes through take, which changes that state, and messageOf then turns it into the alert's new
 * text. Enter and Play both end in the same check: refusalOf names a message for a text that is no
 * deal, and only a text it accepts reaches the caller's play. The static helpers keep no state of
 * their own.
 */
#include "control/DealNumberDialog.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/input/InputDispatcher.h"
#include "engine/ui/TextWidget.h"
#include "model/DealCode.h"
#include "model/DealNumber.h"
#include "model/STable.h"
#include "screens/AlertView.h"
#include "screens/WidgetLookup.h"

#include <memory>

using screens::localised;

namespace {

// What the open dialog keeps between keys.
struct Typing {
    std::string current;  // this deal's number as shown
    std::string typed;    // letters and digits typed so far
    bool copied = false;  // Ctrl+C has put the number on the clipboard
};

std::string messageOf(const Typing& typing) {
    // This deal's number until the player types, then what is typed (the alert holds five lines).
    if (typing.typed.empty())
        return localised("deal_number_this") + "\n" + typing.current + "\n\n" +
               localised(typing.copied ? "deal_number_copied" : "deal_number_type");
    // The underscore stands as a cursor after the grouped text.
    return localised("deal_number_type") + "\n" + DealNumberDialog::shownTyped(typing.typed) + "_";
}

engine::View* view() {
    return engine::Director::instance()->view();
}

void tellRefusal(const char* key) {
    AlertView* alert = AlertView::create();
    if (!alert)
        return;
    std::string text = localised(key);
    // Only this refusal is about the range of short numbers, so it adds the largest one there is.
    if (std::string(key) == "deal_number_none")
        text += "\n" + DealNumber::grouped(DealNumber::kLargest);
    alert->setPositiveButton(localised("sure"), AlertView::Callback());
    alert->show(text, localised("deal_number_title"));
}

// A letter or digit key's character; 0 for any other key.
char characterOf(engine::KeyCode key) {
    // The arithmetic relies on the key codes for A to Z and for 0 to 9 each being consecutive: the
    // third letter key gives 'A' + 2 = 'C'.
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(engine::KeyCode::A) && k <= static_cast<int>(engine::KeyCode::Z))
        return static_cast<char>('A' + (k - static_cast<int>(engine::KeyCode::A)));
    if (k >= static_cast<int>(engine::KeyCode::Digit0) && k <= static_cast<int>(engine::KeyCode::Digit9))
        return static_cast<char>('0' + (k - static_cast<int>(engine::KeyCode::Digit0)));
    return 0;
}

// Takes one key into typing; false when the key is none of the dialog's.
bool take(engine::KeyCode key, Typing& typing) {
    const engine::KeyModifiers& held = engine::Director::instance()->input().keyModifiers();
    // Ctrl together with Alt is no shortcut here. It falls through to the plain keys, where Alt
    // turns letters and digits away but Backspace still works.
    if (held.control && !held.alt) {
        if (key == engine::KeyCode::V && view()) {
            // The clipboard's text is added to what is typed already and does not replace it.
            typing.typed = DealNumberDialog::pasted(typing.typed, view()->clipboardText());
            return true;
        }
        if (key == engine::KeyCode::C && view() && !typing.current.empty()) {
            view()->setClipboardText(typing.current);
            // Seen only while nothing is typed, since messageOf puts typed text first.
            typing.copied = true;
            return true;
        }
        return false;
    }
    if (key == engine::KeyCode::Backspace) {
        // With nothing left to delete the key still counts as taken and goes no further.
        if (!typing.typed.empty())
            typing.typed.pop_back();
        return true;
    }
    const char c = characterOf(key);
    if (c == 0 || held.alt)
        return false;
    // A single key goes through the paste rule too, so the same length limit holds for both.
    typing.typed = DealNumberDialog::pasted(typing.typed, std::string(1, c));
    return true;
}

} // namespace

void DealNumberDialog::open(const STable& table, Play play) {
    AlertView* alert = AlertView::create();
    if (!alert)
        return;
    // Both handlers hold copies of this pointer, so the state lives on after open returns, for as
    // long as one of them does.
    auto typing = std::make_shared<Typing>();
    typing->current = numberOf(table);
    const auto playTyped = [typing, play] {
        // A refused text is told in a second alert and play is not called.
        if (const char* refusal = refusalOf(typing->typed)) {
            tellRefusal(refusal);
            return;
        }
        if (play)
            play(typing->typed);
    };
    alert->setKeyHandler([alert, typing, playTyped](engine::KeyCode key) {
        if (key == engine::KeyCode::Enter) {
            // Dismissing the alert ends this handler too: what it needs is copied first.
            const auto playNow = playTyped;
            alert->dismiss();
            playNow();
            return true;
        }
        if (!take(key, *typing))
            // The game's own keys (Ctrl+Q, F11) still work; the table takes none while the
            // dialog covers it.
            return false;
        if (alert->messageText())
            alert->messageText()->setText(messageOf(*typing));
        return true;
    });
    alert->setPositiveButton(localised("deal_number_play"), [playTyped](engine::Object*) { playTyped(); });
    alert->setNegativeButton(localised("cancel"), AlertView::Callback());
    alert->show(messageOf(*typing), localised("deal_number_title"));
}

std::string DealNumberDialog::numberOf(const STable& table) {
    // A deal number of 0 means that the deal has no short number, so its long code is shown.
    if (table.getDealNumber() != 0)
        return DealNumber::grouped(table.getDealNumber());
    return DealCode::grouped(table.getDealCode());
}

const char* DealNumberDialog::refusalOf(const std::string& typed) {
    // What looks like a short number is judged only as one: if no deal has it, it is not tried as
    // a long code.
    if (DealNumber::looksLikeNumber(typed))
        return DealNumber::parse(typed) != 0 ? nullptr : "deal_number_none";
    return DealCode::normalised(typed).empty() ? "deal_number_wrong" : nullptr;
}

std::string DealNumberDialog::shownTyped(const std::string& typed) {
    return DealNumber::looksLikeNumber(typed) ? DealNumber::grouped(typed) : DealCode::grouped(typed);
}

std::string DealNumberDialog::pasted(const std::string& typed, const std::string& text) {
    std::string out = typed;
    for (char c : text) {
        // The limit counts the characters kept, not those read, so blanks and dashes in a grouped
        // code use up no room: "12" with " 3-4a" pasted becomes "1234A".
        if (out.size() >= static_cast<size_t>(DealCode::kLength))
            break;
        if (c >= 'a' && c <= 'z')
            out += static_cast<char>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out += c;
    }
    return out;
}
