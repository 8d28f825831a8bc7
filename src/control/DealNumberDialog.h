#pragma once

#include <functional>
#include <string>

class STable;

// The game menu's deal-number dialog: shows the number of the deal on the table (its short
// number, or the long code of a deal that has none), takes a number typed on the keyboard or
// pasted with Ctrl+V, and plays it with Enter or its Play button; Ctrl+C copies this deal's
// number to the clipboard. A typed text that names no deal is told in an alert of its own.
class DealNumberDialog {
public:
    // What plays a deal by the number typed (as GameSession::playDeal takes it).
    using Play = std::function<void(const std::string& typed)>;

    // Opens the dialog for the deal on table on the running scene; nothing when the alert
    // cannot be made.
    static void open(const STable& table, Play play);

    // The number the dialog shows and copies for table: the short number in groups of three
    // digits, or the long code in groups of six characters; empty for a deal of unknown start.
    static std::string numberOf(const STable& table);

    // The localised key of the message that tells why typed names no deal ("deal_number_none"
    // for a short number no deal has, "deal_number_wrong" for anything else); null when it
    // names one.
    static const char* refusalOf(const std::string& typed);

    // What is typed as the dialog shows it: digits grouped as a short number is, letters as a
    // long code is.
    static std::string shownTyped(const std::string& typed);

    // typed after pasting text: its letters (in upper case) and digits, blanks and the like
    // dropped, no longer than a long code.
    static std::string pasted(const std::string& typed, const std::string& text);
};
