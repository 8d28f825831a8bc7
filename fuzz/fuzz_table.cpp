// Feeds arbitrary bytes to the table file loader. A table it accepts must be consistent, must
// write back to text that loads to the same text, and must undo move by move without breaking.

#include "model/MoveInterface.h"
#include "model/STable.h"
#include "model/TableCheck.h"
#include "storage/JSONStorage.h"
#include "storage/TableTextWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "table loader: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<STable> table(JSONStorage::tableFromText(text));
    if (!table)
        return 0;
    if (!TableCheck::isConsistent(*table))
        fail("accepted an inconsistent table");
    const std::string written = TableTextWriter::tableText(*table);
    std::unique_ptr<STable> again(JSONStorage::tableFromText(written));
    if (!again)
        fail("rejected its own output");
    if (TableTextWriter::tableText(*again) != written)
        fail("output does not load to the same table");
    while (MoveInterface* move = table->undo()) {
        delete move;
        if (!TableCheck::isConsistent(*table))
            fail("undo of an accepted history broke the table");
    }
    return 0;
}
