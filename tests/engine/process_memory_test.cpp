/*
 * Checks that memory of the running process can be given up without losing what it holds, both
 * pages mapped from files and freed heap blocks. The mapping tests write a 1 MiB file of known
 * bytes, map it, read from every page and call a release function, then look at residency in
 * /proc/self/smaps or at the bytes themselves. Releasing by directory comes first, because the
 * release without arguments works on the mappings remembered from it. The heap test instead
 * compares the process's resident size before and after a free.
 */
#include "engine/platform/ProcessMemory.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using engine::ProcessMemory;

namespace {

constexpr size_t kFileSize = 1 << 20;

// The resident kilobytes of this process's mapping that starts at address, from the kernel;
// -1 when there is no such mapping.
long residentKilobytesAt(const void* address) {
    // The trailing hyphen makes the whole start address count: without it 7f10 would also match a
    // mapping at 7f1000. Sixteen digits, the hyphen and the terminator take 18 of the 32 bytes.
    char start[32];
    std::snprintf(start, sizeof start, "%lx-", reinterpret_cast<unsigned long>(address));
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        // A mapping's header ("7f10-7f20 r--p 00000000 08:01 ...") has its first space before its
        // first colon, while a field ("Rss:    4 kB") has the colon first. Each header sets inside
        // anew, so an Rss line counts only under the wanted mapping.
        if (line.find('-') != std::string::npos && line.find(" ") != std::string::npos &&
            line.find(':') > line.find(' ') && !line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])))
            inside = line.rfind(start, 0) == 0;
        long kilobytes = 0;
        if (inside && std::sscanf(line.c_str(), "Rss: %ld kB", &kilobytes) == 1)
            return kilobytes;
    }
    return -1;
}

// A file of kFileSize bytes, byte i holding i % 251, mapped whole and every page touched.
struct MappedFile {
    MappedFile(const std::string& path, int protection) {
        std::string bytes(kFileSize, '\0');
        // As 4096 is no multiple of 251, neighbouring pages begin with different values (0, 80,
        // 160), so a page of zeros or from the wrong offset shows.
        for (size_t i = 0; i < kFileSize; ++i)
            bytes[i] = static_cast<char>(i % 251);
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before the file is opened for mapping.
        std::ofstream(path, std::ios::binary) << bytes;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        // A private mapping may be writable though the file is open for reading only, since writes
        // go to the process's own copy of a page. The mapping also outlives the descriptor.
        void* mapped = ::mmap(nullptr, kFileSize, protection, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (mapped == MAP_FAILED)
            return;
        data = static_cast<unsigned char*>(mapped);
        touch();
    }
    ~MappedFile() {
        if (data)
            ::munmap(data, kFileSize);
    }
    // Reads one byte in every 4096, 256 in all; volatile keeps the compiler from dropping the
    // reads that make the pages resident.
    unsigned touch() const {
        unsigned sum = 0;
        for (size_t i = 0; i < kFileSize; i += 4096)
            sum += static_cast<const volatile unsigned char*>(data)[i];
        return sum;
    }
    bool holdsTheFile() const {
        for (size_t i = 0; i < kFileSize; ++i)
            if (data[i] != i % 251)
                return false;
        return true;
    }
    // Stays null when opening or mapping fails. The reading methods don't check it, so tests
    // assert it first.
    unsigned char* data = nullptr;
};

} // namespace

TEST(ProcessMemory, ReadOnlyFilePagesBelowTheDirectoryGoAndComeBackFromTheFile) {
    testsupport::ScratchDirectory runtime("runtime");
    testsupport::ScratchDirectory elsewhere("game");
    ASSERT_TRUE(runtime.ok() && elsewhere.ok());
    ASSERT_EQ(::mkdir((runtime.path() + "/lib").c_str(), 0700), 0);
    MappedFile code(runtime.path() + "/lib/code.so", PROT_READ);
    MappedFile archive(runtime.path() + "/classes.jsa", PROT_READ);
    MappedFile written(runtime.path() + "/data.bin", PROT_READ | PROT_WRITE);
    MappedFile game(elsewhere.path() + "/pictures.bin", PROT_READ);
    // A directory whose name only begins with the runtime's is not below it.
    MappedFile sibling(runtime.path() + "-sibling.bin", PROT_READ);
    ASSERT_TRUE(code.data && archive.data && written.data && game.data && sibling.data);
    // This byte now exists only in memory: were the page dropped, the file would give back 4096 %
    // 251 = 80 instead of 7.
    written.data[4096] = 7;
    for (const MappedFile* file : {&code, &archive, &game, &sibling})
        ASSERT_GT(residentKilobytesAt(file->data), 0);

    EXPECT_EQ(ProcessMemory::releaseFilePagesUnder(runtime.path()), 2 * kFileSize);
    EXPECT_EQ(residentKilobytesAt(code.data), 0);
    EXPECT_EQ(residentKilobytesAt(archive.data), 0);
    EXPECT_GT(residentKilobytesAt(written.data), 0) << "a written mapping keeps its pages";
    EXPECT_EQ(written.data[4096], 7);
    EXPECT_GT(residentKilobytesAt(game.data), 0) << "files elsewhere stay";
    EXPECT_GT(residentKilobytesAt(sibling.data), 0);

    // What comes back is the file, and the remembered mappings let go of it again.
    EXPECT_TRUE(code.holdsTheFile());
    EXPECT_TRUE(archive.holdsTheFile());
    EXPECT_GT(residentKilobytesAt(code.data), 0);
    // The check of the bytes above made both mappings resident again, so there is something to
    // release here.
    ProcessMemory::releaseRememberedFilePages();
    EXPECT_EQ(residentKilobytesAt(code.data), 0);
    EXPECT_EQ(residentKilobytesAt(archive.data), 0);
    EXPECT_GT(residentKilobytesAt(game.data), 0);

    // With a final '/' the directory is the same.
    code.touch();
    // Only code was touched again, yet both files count: the expected total is the size of the
    // mappings, not of their resident pages.
    EXPECT_EQ(ProcessMemory::releaseFilePagesUnder(runtime.path() + "/"), 2 * kFileSize);
    EXPECT_EQ(residentKilobytesAt(code.data), 0);
}

TEST(ProcessMemory, NoDirectoryOrARelativeOneReleasesNothing) {
    testsupport::ScratchDirectory runtime("runtime");
    ASSERT_TRUE(runtime.ok());
    MappedFile code(runtime.path() + "/code.so", PROT_READ);
    ASSERT_TRUE(code.data);
    // Without its first character the path still occurs inside the mapped file's path, so a match
    // anywhere but at the start would show.
    const std::string relative = runtime.path().substr(1);
    for (const std::string& directory : {std::string(), relative, std::string("no/such")})
        EXPECT_EQ(ProcessMemory::releaseFilePagesUnder(directory), 0u) << directory;
    EXPECT_GT(residentKilobytesAt(code.data), 0);
}

TEST(ProcessMemory, APlaceUnmappedSinceItWasReleasedKeepsWhatIsThereNow) {
    testsupport::ScratchDirectory runtime("runtime");
    ASSERT_TRUE(runtime.ok());
    auto code = std::make_unique<MappedFile>(runtime.path() + "/code.so", PROT_READ);
    ASSERT_TRUE(code->data);
    ASSERT_EQ(ProcessMemory::releaseFilePagesUnder(runtime.path()), kFileSize);
    // The file goes, and the process's own memory takes its place.
    void* place = code->data;
    code.reset();
    // MAP_FIXED_NOREPLACE asks for exactly the old address but fails if something else has taken
    // it, rather than replacing that mapping.
    void* own = ::mmap(place, kFileSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    ASSERT_EQ(own, place);
    // Dropped anonymous pages read as zero, so a nonzero fill reveals a release that trusted the
    // old address.
    std::memset(own, 0x5a, kFileSize);
    ProcessMemory::releaseRememberedFilePages();
    const auto* bytes = static_cast<const unsigned char*>(own);
    EXPECT_EQ(bytes[0], 0x5a);
    EXPECT_EQ(bytes[kFileSize - 1], 0x5a);
    ::munmap(own, kFileSize);
}

TEST(ProcessMemory, ALargeBlockFreedGoesBackToTheSystemEveryTime) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps freed blocks a while and takes no such setting";
#endif
    ProcessMemory::keepLargeBlocksApart();
    // The allocator would otherwise take the first block's size as its new threshold and keep
    // the second in its heap after it is freed.
    const size_t size = 64 * ProcessMemory::kLargeBlock;
    for (int round = 0; round < 3; ++round) {
        // Written through a volatile pointer, so that the compiler keeps the block.
        auto* block = static_cast<volatile unsigned char*>(std::malloc(size));
        ASSERT_NE(block, nullptr);
        // Pages never written take no resident memory, so the block must be touched throughout
        // before it is measured.
        for (size_t i = 0; i < size; i += 4096)
            block[i] = static_cast<unsigned char>(round + 1);
        const size_t used = ProcessMemory::residentBytes();
        std::free(const_cast<unsigned char*>(block));
        const size_t after = ProcessMemory::residentBytes();
        ASSERT_GT(used, 0u);
        // The min keeps the unsigned difference from wrapping when the resident size has grown:
        // used 100 and after 120 give 0. Asking for three quarters leaves room for other changes
        // in the process.
        EXPECT_GE(used - std::min(used, after), size * 3 / 4) << "round " << round;
    }
}
