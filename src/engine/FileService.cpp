/*
 * Finds and reads files by name and replaces them in one step. A read goes from fullPath to
 * readRegularFile, whose FileState tells why it failed; setAside takes such a state and renames
 * the file away, or else records its path in protected_, which writeFileAtomically then refuses to
 * write. A write goes to a temporary file beside the target, is flushed, and is then renamed over
 * it. Whatever changes a stored file asks writingStopped first. The resource and writable
 * directories are kept with a trailing slash, so a name can be appended directly.
 */
#include "engine/FileService.h"

#include "engine/platform/AppIdentity.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

bool isRegularFile(const std::string& path) {
    // stat follows symbolic links, so a link to a regular file counts as one.
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The suffix writeFileAtomically gives its temporary files; the six X become letters or digits.
constexpr char kTemporarySuffix[] = ".tmp-XXXXXX";
// sizeof counts the closing null too: 12 - 1 = 11 characters.
constexpr size_t kTemporarySuffixLength = sizeof(kTemporarySuffix) - 1;

// Creates a new temporary file for path, named path + ".tmp-" and six letters or digits, with
// the permissions 0666 less the umask (mkstemp would make it owner-only). Its name goes to temp.
// Returns the open descriptor, or -1.
int createTemporaryFile(const std::string& path, std::string& temp) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Shared by all calls, so two threads that read the same clock value still try different
    // names.
    static std::atomic<unsigned long long> sequence{0};
    // A generator of its own, so that the C library's random sequence (the deals) is left alone.
    unsigned long long state = static_cast<unsigned long long>(::getpid()) * 0x9E3779B97F4A7C15ull ^
                               static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        state += sequence.fetch_add(1) * 0xBF58476D1CE4E5B9ull + 1;
        unsigned long long bits = state ^ (state >> 31);
        bits *= 0x94D049BB133111EBull;
        temp = path + kTemporarySuffix;
        // Each of the last six characters takes one base-62 digit, lowest first: bits of 63 would
        // give "BBAAAA".
        for (size_t i = temp.size() - 6; i < temp.size(); ++i, bits /= 62)
            temp[i] = kLetters[bits % 62];
        // O_EXCL makes the open fail with EEXIST when the name is taken, so no existing file is
        // overwritten. Only that error earns another try; a missing directory, for example,
        // returns -1 at once.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Writes all of data to fd, retrying short writes and interrupted calls.
bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // With 10 bytes left and 4 accepted, p moves on by 4 and the next round offers the
        // remaining 6.
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

FileService& FileService::instance() {
    static FileService service;
    return service;
}

FileService::FileService() {
    writableDirectory_ = defaultWritableDirectory();
    if (const char* env = AppIdentity::environment("RESOURCE_DIR")) {
        std::string list = env;
        size_t start = 0;
        // The list is split at colons and its order becomes the search order. Empty items are
        // skipped, so "a::b" gives "a/" and "b/".
        while (start <= list.size()) {
            const size_t end = list.find(':', start);
            const std::string item = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!item.empty())
                resourceDirectories_.push_back(withSeparator(item));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
}

std::string FileService::defaultWritableDirectory() {
    if (const char* env = AppIdentity::environment("DATA_DIR"); env && *env)
        return withSeparator(env);
    const std::string app = AppIdentity::lowerCaseName();
    // A relative XDG_DATA_HOME is passed over in favour of HOME, since it would make the place
    // depend on the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && isAbsolute(xdg))
        return withSeparator(std::string(xdg) + "/" + app);
    if (const char* home = std::getenv("HOME"); home && *home)
        return withSeparator(std::string(home) + "/.local/share/" + app);
    // No home directory at all (a bare service account): keep the files beside the process.
    return withSeparator(app + "-data");
}

std::string FileService::withSeparator(const std::string& directory) {
    // An empty directory becomes "./"; a bare "/" would turn every appended name into one at the
    // root.
    if (directory.empty())
        return "./";
    return directory.back() == '/' ? directory : directory + "/";
}

bool FileService::isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

bool FileService::makeDirectories(const std::string& directory) {
    if (directory.empty())
        return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 steps over a leading slash: "/a/b" is made as "/a", then "/a/b".
        // At the last part find gives npos, substr takes the whole string and the loop ends.
        pos = directory.find('/', pos + 1);
        partial = directory.substr(0, pos);
        if (partial.empty() || isDirectory(partial))
            continue;
        // EEXIST is accepted because another thread or process may have made the directory since
        // the check. If a plain file holds the name instead, the final isDirectory reports the
        // failure.
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return isDirectory(directory);
}

const std::string& FileService::writableDirectory() const {
    // The directory is made on first use, not in the constructor. Two threads arriving together
    // may both run makeDirectories, which does no harm as it accepts directories that exist.
    if (!writableDirectoryMade_.load(std::memory_order_acquire)) {
        makeDirectories(writableDirectory_);
        writableDirectoryMade_.store(true, std::memory_order_release);
    }
    return writableDirectory_;
}

bool FileService::setWritableDirectory(const std::string& directory) {
    writableDirectory_ = withSeparator(directory);
    // Set beforehand so that writableDirectory() does not make the directory again. The path
    // string has no lock, so this must run while no other thread uses it.
    writableDirectoryMade_.store(true, std::memory_order_release);
    return makeDirectories(writableDirectory_);
}

void FileService::stopWritingAfter(int replaces) {
    // Every negative count is stored as -1, which the countdown in writeFileAtomically leaves
    // alone because it only lowers positive values.
    replacesLeft_.store(replaces < 0 ? -1 : replaces);
}

void FileService::setResourceDirectories(const std::vector<std::string>& directories) {
    // The argument must not be the reference resourceDirectories() returns, as it would be emptied
    // here before it is read.
    resourceDirectories_.clear();
    for (const auto& d : directories)
        addResourceDirectory(d);
}

void FileService::addResourceDirectory(const std::string& directory) {
    if (!directory.empty())
        resourceDirectories_.push_back(withSeparator(directory));
}

const std::vector<std::string>& FileService::resourceDirectories() const {
    return resourceDirectories_;
}

std::string FileService::fullPath(const std::string& name) const {
    if (name.empty())
        return {};
    if (isAbsolute(name))
        return isRegularFile(name) ? name : std::string();
    // The first directory that holds the name wins, so an earlier one overrides the later ones. An
    // empty result means not found.
    for (const auto& dir : resourceDirectories_) {
        const std::string candidate = dir + name;
        if (isRegularFile(candidate))
            return candidate;
    }
    return {};
}

bool FileService::exists(const std::string& name) const {
    return !fullPath(name).empty();
}

bool FileService::readFile(const std::string& name, std::string& out, std::size_t maxBytes) const {
    out.clear();
    const std::string path = fullPath(name);
    return !path.empty() && readRegularFile(path, maxBytes, out) == FileState::Read;
}

FileService::FileState FileService::readRegularFile(const std::string& path, std::size_t maxBytes,
                                                    std::string& out) const {
    out.clear();
    struct stat st;
    // An empty path skips stat and leaves errno stale, but gives Missing either way. ENOTDIR also
    // means missing: a parent in the path is a file.
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR || path.empty() ? FileState::Missing : FileState::Unreadable;
    if (!S_ISREG(st.st_mode))
        return FileState::NotRegular;
    // Non-blocking, so that a pipe put in the file's place between the two looks cannot hang
    // the open; the check after it catches the swap.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? FileState::Missing : FileState::Unreadable;
    FileState state = FileState::Read;
    // fstat describes the file actually opened, whatever the path names by now, so kind and size
    // are judged again from it.
    if (::fstat(fd, &st) != 0)
        state = FileState::Unreadable;
    else if (!S_ISREG(st.st_mode))
        state = FileState::NotRegular;
    else if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        state = FileState::TooLarge;
    if (state == FileState::Read) {
        // The size is only a hint (the file may grow while it is read); the cap is what counts.
        out.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                state = FileState::Unreadable;
                break;
            }
            if (n == 0)
                break;
            // Checked before appending, so out never grows past maxBytes. With a cap of 20000,
            // reads of 16384 and 3616 bytes still pass; one byte more gives TooLarge.
            if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
                state = FileState::TooLarge;
                break;
            }
            out.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    // A partly read file is never handed out: on failure the caller gets an empty string.
    if (state != FileState::Read) {
        out.clear();
        out.shrink_to_fit();
    }
    return state;
}

bool FileService::setAside(const std::string& path, FileState why) const {
    if (writingStopped())
        return false;
    const char* problem = why == FileState::TooLarge     ? "is larger than it can ever be"
                          : why == FileState::NotRegular ? "is not a regular file"
                          : why == FileState::Damaged    ? "is damaged"
                                                         : "cannot be read";
    const std::string aside = path + kSetAsideSuffix;
    // rename replaces an older file of that name, so only the newest one set aside is kept.
    bool moved = ::rename(path.c_str(), aside.c_str()) == 0;
    if (!moved && (errno == EISDIR || errno == ENOTDIR || errno == ENOTEMPTY || errno == EEXIST)) {
        // The older one set aside is of another kind (a file where a directory goes, or the
        // reverse): it gives way to the newer, but a directory only when it is empty.
        if (::unlink(aside.c_str()) == 0 || ::rmdir(aside.c_str()) == 0)
            moved = ::rename(path.c_str(), aside.c_str()) == 0;
    }
    if (moved) {
        std::fprintf(stderr, "%s %s: moved aside to %s, going on without it\n", path.c_str(), problem, aside.c_str());
        return true;
    }
    // Saved at once, because the lock and the insert may change errno before the message is
    // printed.
    const int error = errno;
    {
        std::lock_guard<std::mutex> lock(protectedMutex_);
        // From now on writeFileAtomically refuses this path, so a later save cannot overwrite the
        // file that was left in place.
        protected_.insert(path);
    }
    std::fprintf(stderr, "%s %s and cannot be moved aside (%s): left as it is, going on without it\n", path.c_str(),
                 problem, std::strerror(error));
    return false;
}

bool FileService::isProtected(const std::string& path) const {
    // Paths are compared as plain strings, so a check must use the same spelling that setAside was
    // given.
    std::lock_guard<std::mutex> lock(protectedMutex_);
    return protected_.count(path) != 0;
}

bool FileService::removeFile(const std::string& path) const {
    return !path.empty() && !writingStopped() && std::remove(path.c_str()) == 0;
}

std::vector<std::string> FileService::namesIn(const std::string& directory) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.c_str());
    // A directory that cannot be opened gives the same empty list as one with no entries.
    if (!dir)
        return names;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

int FileService::removeLeftoverTemporaryFiles(const std::string& path) const {
    if (writingStopped())
        return 0;
    const auto slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    // For "/d/save.dat" the directory is "/d/" and the prefix "save.dat.tmp-". This must not run
    // during a write of the same path, whose temporary file would match and be deleted.
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
    int removed = 0;
    for (const std::string& name : namesIn(directory)) {
        // The prefix already holds the 5 characters of ".tmp-", so 11 - 5 = 6 more must follow: 13
        // + 6 = 19 for "save.dat". The length check spares names that merely begin alike.
        const bool ours = name.size() == prefix.size() + kTemporarySuffixLength - 5 &&
                          name.compare(0, prefix.size(), prefix) == 0;
        if (ours && isRegularFile(directory + name) && ::unlink((directory + name).c_str()) == 0)
            ++removed;
    }
    return removed;
}

bool FileService::writeFileAtomically(const std::string& path, const std::string& data) const {
    // A path ending in a slash names a directory, which a file cannot replace.
    if (path.empty() || path.back() == '/' || isProtected(path) || writingStopped())
        return false;
    // The temporary file must live in the same directory so that rename replaces in one step.
    std::string temp;
    const int fd = createTemporaryFile(path, temp);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, data);
    // The data must be on the disk before the new name points at it; otherwise a power cut
    // just after the rename could leave an empty file where the saved game was.
    if (ok && ::fdatasync(fd) != 0)
        ok = false;
    // Closed even after a failed write, so the descriptor does not leak; close can itself report a
    // late write error.
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0)
        ok = false;
    // Until the rename succeeds the old file at path is untouched, so a failure costs only the
    // temporary file.
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    replaced_.fetch_add(1);
    int left = replacesLeft_.load();
    // A failed exchange reloads left and tries again, so each successful replace lowers the count
    // by exactly one. The test for a positive value keeps parallel writers from taking it below 0.
    while (left > 0 && !replacesLeft_.compare_exchange_weak(left, left - 1)) {
    }
    return true;
}

} // namespace engine
