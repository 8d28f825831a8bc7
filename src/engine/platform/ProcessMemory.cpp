#include "engine/platform/ProcessMemory.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <sys/mman.h>
#include <mutex>
#include <unistd.h>
#include <utility>
#include <vector>

namespace engine {

namespace {

// A mapping of /proc/self/smaps: its header line "start-end perms offset dev inode path" and,
// of the lines after it, the size of its pages that are the process's own ("Anonymous:").
struct Mapping {
    uintptr_t start = 0;
    uintptr_t end = 0;
    bool writable = false;
    std::string path;
    long ownKilobytes = -1;
};

// Reads a header line into mapping; false for any other line.
bool parseHeader(const std::string& line, Mapping& mapping) {
    unsigned long start = 0, end = 0;
    char perms[8] = {};
    int pathAt = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx %7s %*s %*s %*s %n", &start, &end, perms, &pathAt) < 3 || pathAt <= 0 ||
        end <= start)
        return false;
    mapping = Mapping{};
    mapping.start = start;
    mapping.end = end;
    mapping.writable = perms[1] == 'w';
    // The path is the rest of the line, spaces included; anonymous mappings have none.
    mapping.path = line.substr(static_cast<size_t>(pathAt));
    return true;
}

bool isBelow(const std::string& path, const std::string& directory) {
    return path.size() > directory.size() && path.compare(0, directory.size(), directory) == 0;
}

// Whether a mapping's pages are all the file's: read-only, below the directory, and without a
// page the process wrote (and so copied) before it became read-only. Dropping such pages loses
// nothing; a later touch reads them from the file again.
bool holdsOnlyFilePages(const Mapping& mapping, const std::string& directory) {
    return !mapping.writable && mapping.ownKilobytes == 0 && isBelow(mapping.path, directory);
}

bool drop(const Mapping& mapping) {
    return ::madvise(reinterpret_cast<void*>(mapping.start), mapping.end - mapping.start, MADV_DONTNEED) == 0;
}

// Whether the header line of a mapping names the remembered one: the same place, the same
// file and still read-only.
bool isStill(const Mapping& now, const Mapping& remembered) {
    return !now.writable && now.start == remembered.start && now.end == remembered.end && now.path == remembered.path;
}

// The mappings releaseFilePagesUnder let go of last, guarded by rememberedMutex.
std::mutex rememberedMutex;
std::vector<Mapping> rememberedMappings;

} // namespace

void ProcessMemory::keepLargeBlocksApart() {
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlock));
}

bool ProcessMemory::returnFreeHeap() {
    return malloc_trim(0) == 1;
}

size_t ProcessMemory::releaseFilePagesUnder(const std::string& directory) {
    if (directory.empty() || directory.front() != '/')
        return 0;
    std::string prefix = directory;
    if (prefix.back() != '/')
        prefix += '/';
    std::ifstream smaps("/proc/self/smaps");
    std::vector<Mapping> released;
    size_t dropped = 0;
    Mapping mapping;
    bool inMapping = false;
    for (std::string line; std::getline(smaps, line);) {
        Mapping next;
        if (parseHeader(line, next)) {
            mapping = next;
            inMapping = true;
            continue;
        }
        long kilobytes = 0;
        // The mapping's last field of interest: advise about it once it is known.
        if (inMapping && std::sscanf(line.c_str(), "Anonymous: %ld kB", &kilobytes) == 1) {
            mapping.ownKilobytes = kilobytes;
            inMapping = false;
            if (holdsOnlyFilePages(mapping, prefix) && drop(mapping)) {
                released.push_back(mapping);
                dropped += mapping.end - mapping.start;
            }
        }
    }
    const std::lock_guard<std::mutex> lock(rememberedMutex);
    rememberedMappings = std::move(released);
    return dropped;
}

void ProcessMemory::releaseRememberedFilePages() {
    const std::lock_guard<std::mutex> lock(rememberedMutex);
    if (rememberedMappings.empty())
        return;
    // Only what is still mapped as it was: a place unmapped since may hold other memory now.
    // A read-only mapping of a file stays the file's, no page of it can have become the
    // process's own since it was found.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        Mapping now;
        if (!parseHeader(line, now))
            continue;
        for (const Mapping& remembered : rememberedMappings)
            if (isStill(now, remembered))
                drop(now);
    }
}

size_t ProcessMemory::residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t total = 0, resident = 0;
    if (!(statm >> total >> resident))
        return 0;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace engine
