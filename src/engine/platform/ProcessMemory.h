#pragma once

#include <cstddef>
#include <string>

namespace engine {

// What a long-running process does to keep its resident memory to what it uses: large blocks
// go straight back to the system when freed, freed heap pages are handed back, and the pages of
// files that only start-up needed (a language runtime's code and class archive) are let go of.
class ProcessMemory {
public:
    // Every block of at least kLargeBlock bytes gets pages of its own from the system and gives
    // them back when freed, whatever was freed before. Without this the allocator raises that
    // size to the largest block freed so far, and a picture decoded once leaves a hole in the
    // heap that no later freeing returns.
    static constexpr size_t kLargeBlock = 128 * 1024;
    static void keepLargeBlocksApart();

    // Hands the free pages of every heap arena back to the system; true when any went back.
    static bool returnFreeHeap();

    // Lets go of the resident pages of every read-only mapping of a file below directory (an
    // absolute path, with or without its final '/') that holds only the file's own pages: they
    // stay mapped and are read from the file again on the next touch, so nothing changes but
    // what stays resident. This is for files a process needs mostly once, like the code and
    // class archive of a language runtime that has finished starting. Mappings the process has
    // written to are left alone. Returns the bytes of the mappings let go of, and remembers
    // them for releaseRememberedFilePages.
    static size_t releaseFilePagesUnder(const std::string& directory);

    // Lets go once more of the pages of the mappings releaseFilePagesUnder let go of last, as
    // far as they have come back since: cheap enough to follow every rare use of such code
    // (a call into the runtime). Does nothing before releaseFilePagesUnder. Safe
    // from any thread.
    static void releaseRememberedFilePages();

    // The resident memory of this process in bytes, from the kernel; 0 when unreadable.
    static size_t residentBytes();
};

} // namespace engine
