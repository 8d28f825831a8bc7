#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class STable;

// Writes the saved-game text of a table straight from the model: byte for byte what jsoncpp's
// compact writer makes of JSONSerializer::table2json (members sorted, times with a decimal
// part, a final line feed), without building the value tree first. Saving runs on the main
// thread after every move, and the tree alone costs more than the whole save may.
class TableTextWriter {
public:
    // The compact JSON text of the table object, ending in a line feed.
    static std::string tableText(const STable& table);

private:
    // Appends the compact JSON text of each part to out.
    static void appendPiles(const STable& table, std::string& out);
    static void appendHistory(const STable& table, size_t skipped, std::string& out);
    static void appendInt(int value, std::string& out);
    static void appendTime(int64_t ms, std::string& out);
};
