#pragma once

#include <string>

class STable;

// The table's consistency check: every one of the 52 cards exactly once, counts in range,
// face-up counts valid for each pile kind, foundations built up by suit from the Ace and
// tableau face-up runs descending in alternate colours. Used by tests and, in debug builds,
// asserted after every completed move and undo.
class TableCheck {
public:
    // A description of the first problem found, or an empty string when the table is consistent.
    static std::string findProblem(const STable& table);

    // Whether findProblem finds nothing.
    static bool isConsistent(const STable& table) { return findProblem(table).empty(); }

    // In debug builds, aborts with the problem when the table is inconsistent; nothing otherwise.
    static void assertConsistent(const STable& table) {
#ifndef NDEBUG
        abortIfInconsistent(table);
#else
        (void)table;
#endif
    }

private:
    static void abortIfInconsistent(const STable& table);
};
