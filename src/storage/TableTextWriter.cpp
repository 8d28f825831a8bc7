/*
 * Builds the JSON text of a table by appending piece after piece to one string. tableText lays out
 * the top-level members and calls the append helpers for the piles, the moves and the numbers.
 * Member names are written out literally in alphabetical order, so a new member has to go in at
 * its sorted place to keep the text equal to jsoncpp's.
 */
#include "storage/TableTextWriter.h"

#include "model/Deck.h"
#include "model/MoveInterface.h"
#include "model/RecycleWasteMove.h"
#include "model/SMove.h"
#include "model/STable.h"
#include "storage/JSONSerializer.h"

#include <charconv>
#include <cstdio>
#include <string>

std::string TableTextWriter::tableText(const STable& table) {
    std::string out;
    // About 100 bytes per move and 400 for the piles; one allocation in the common case.
    const size_t moves = table.getHistory().size();
    // Just the last kSavedHistory moves are written. With a limit of 100, for instance, 130 moves
    // give 30 dropped and 100 or fewer give 0; comparing first keeps the unsigned subtraction from
    // wrapping round.
    const size_t dropped = moves > JSONSerializer::kSavedHistory ? moves - JSONSerializer::kSavedHistory : 0;
    out.reserve(512 + 112 * (moves - dropped));
    out += "{\"allowedRecycles\":";
    appendInt(table.getAllowedRecycles(), out);
    // A deal number is made of digits and capitals only, so nothing in it needs escaping.
    out += ",\"deal\":\"";
    for (char c : table.getDealCode())
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
            out += c;
    out += '"';
    if (table.getDealNumber() != 0) {
        out += ",\"dealNumber\":";
        out += std::to_string(table.getDealNumber());
    }
    out += ",\"decks\":[";
    appendPiles(table, out);
    out += "],\"earlierMoves\":";
    // The moves left out are added to the earlier ones, so this number plus the length of the
    // written history stays the full count: 10 earlier and 30 dropped write 40.
    appendInt(table.getEarlierMoves() + static_cast<int>(dropped), out);
    out += ",\"history\":[";
    appendHistory(table, dropped, out);
    out += "],\"play\":";
    appendInt(table.getPlayNumber(), out);
    out += ",\"points\":";
    appendInt(table.getPoints(), out);
    out += ",\"time\":";
    appendTime(table.getTime(), out);
    out += "}\n";
    return out;
}

void TableTextWriter::appendPiles(const STable& table, std::string& out) {
    // No index is written with a pile; its place in the array tells which one it is, so the order
    // 0 to 12 must stay.
    for (int i = 0; i < 13; ++i) {
        const Deck& deck = *table.getDeck(i);
        out += i ? ",{\"cards\":[" : "{\"cards\":[";
        for (int p = 0; p < deck.getCardsCount(); ++p) {
            out += p ? ",{\"c\":" : "{\"c\":";
            appendInt(deck.getCardAtUnchecked(p).value, out);
            out += '}';
        }
        out += "],\"open\":";
        appendInt(deck.getOpenCardsCount(), out);
        out += '}';
    }
}

void TableTextWriter::appendHistory(const STable& table, size_t skipped, std::string& out) {
    bool first = true;
    const STable::History& history = table.getHistory();
    for (size_t i = skipped; i < history.size(); ++i) {
        const MoveInterface* move = history[i];
        out += first ? "{\"c\":" : ",{\"c\":";
        first = false;
        appendInt(move->getCardIndex(), out);
        // A recycle has its own short form, without count, flips, src and trg, and is told apart
        // by r being 1.
        if (dynamic_cast<const RecycleWasteMove*>(move)) {
            out += ",\"points\":";
            appendInt(move->getPointsGiven(), out);
            out += ",\"r\":1}";
            continue;
        }
        const auto* cardMove = dynamic_cast<const SMove*>(move);
        out += ",\"count\":";
        appendInt(cardMove ? cardMove->getCount() : 0, out);
        out += ",\"flips\":[";
        if (cardMove) {
            bool firstFlip = true;
            for (const SMove::SFlip& flip : cardMove->getFlips()) {
                out += firstFlip ? "{\"i\":" : ",{\"i\":";
                firstFlip = false;
                appendInt(flip.deckIndex, out);
                out += ",\"open\":";
                appendInt(flip.openCount, out);
                out += '}';
            }
        }
        out += "],\"points\":";
        appendInt(move->getPointsGiven(), out);
        out += ",\"r\":0,\"src\":";
        appendInt(move->getFromDeckIndex(), out);
        out += ",\"trg\":";
        appendInt(move->getToDeckIndex(), out);
        out += '}';
    }
}

void TableTextWriter::appendInt(int value, std::string& out) {
    char buffer[16];
    // The longest int, -2147483648, takes 11 characters, so the buffer suffices; to_chars writes
    // no terminator, hence the append up to result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void TableTextWriter::appendTime(int64_t ms, std::string& out) {
    // jsoncpp's form of a double: 17 significant digits, and ".0" when that reads as an integer.
    char buffer[40];
    const int n = std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(ms));
    std::string text(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    // snprintf follows the C locale, which may use a comma as the decimal sign.
    for (char& c : text)
        if (c == ',')
            c = '.';
    // 65000 becomes 65000.0, while 1e+17 already reads as a floating-point number and stays as it
    // is.
    if (text.find('.') == std::string::npos && text.find('e') == std::string::npos)
        text += ".0";
    out += text;
}
