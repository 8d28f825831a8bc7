#pragma once

// Things a hostile or damaged system puts where the game expects one of its files, for the
// loaders' tables of cases. Each maker replaces whatever is at path.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace hostile {

// The kinds of thing in a file's place.
enum class Kind { Directory, Pipe, Unreadable, Oversized };

inline const char* nameOf(Kind kind) {
    switch (kind) {
    case Kind::Directory:
        return "a directory";
    case Kind::Pipe:
        return "a named pipe";
    case Kind::Unreadable:
        return "a file whose reads fail";
    case Kind::Oversized:
        return "a file far too large";
    }
    return "?";
}

inline void removeAll(const std::string& path) {
    std::system(("rm -rf '" + path + "'").c_str());
}

// Puts a thing of that kind at path. An oversized file starts with head and is padded with
// zero bytes (sparse, so it costs no disk) to size bytes; a reader must refuse it without reading
// it whole. The unreadable file is a link to a file every read of which fails with EIO, which
// works even for root, whom file permissions do not stop.
inline bool make(Kind kind, const std::string& path, const std::string& head = std::string(), long long size = 0) {
    removeAll(path);
    switch (kind) {
    case Kind::Directory:
        return ::mkdir(path.c_str(), 0755) == 0;
    case Kind::Pipe:
        return ::mkfifo(path.c_str(), 0644) == 0;
    case Kind::Unreadable:
        return ::symlink("/proc/self/mem", path.c_str()) == 0;
    case Kind::Oversized: {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return false;
        std::fwrite(head.data(), 1, head.size(), f);
        std::fclose(f);
        return ::truncate(path.c_str(), size) == 0;
    }
    }
    return false;
}

// Whether path holds a thing of that kind (for checking that it was moved, not destroyed).
inline bool is(Kind kind, const std::string& path, long long size = 0) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    switch (kind) {
    case Kind::Directory:
        return S_ISDIR(st.st_mode);
    case Kind::Pipe:
        return S_ISFIFO(st.st_mode);
    case Kind::Unreadable:
        return S_ISLNK(st.st_mode);
    case Kind::Oversized:
        return S_ISREG(st.st_mode) && st.st_size == size;
    }
    return false;
}

constexpr Kind kAllKinds[] = {Kind::Directory, Kind::Pipe, Kind::Unreadable, Kind::Oversized};

} // namespace hostile
