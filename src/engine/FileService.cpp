#include "engine/FileService.h"

#include "engine/platform/AppIdentity.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The suffix writeFileAtomically gives its temporary files; mkstemp fills in the six X.
constexpr char kTemporarySuffix[] = ".tmp-XXXXXX";
constexpr size_t kTemporarySuffixLength = sizeof(kTemporarySuffix) - 1;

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
    makeDirectories(writableDirectory_);
    if (const char* env = AppIdentity::environment("RESOURCE_DIR")) {
        std::string list = env;
        size_t start = 0;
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
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && isAbsolute(xdg))
        return withSeparator(std::string(xdg) + "/" + app);
    if (const char* home = std::getenv("HOME"); home && *home)
        return withSeparator(std::string(home) + "/.local/share/" + app);
    // No home directory at all (a bare service account): keep the files beside the process.
    return withSeparator(app + "-data");
}

std::string FileService::withSeparator(const std::string& directory) {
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
        pos = directory.find('/', pos + 1);
        partial = directory.substr(0, pos);
        if (partial.empty() || isDirectory(partial))
            continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return isDirectory(directory);
}

const std::string& FileService::writableDirectory() const {
    return writableDirectory_;
}

bool FileService::setWritableDirectory(const std::string& directory) {
    writableDirectory_ = withSeparator(directory);
    return makeDirectories(writableDirectory_);
}

void FileService::setResourceDirectories(const std::vector<std::string>& directories) {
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

bool FileService::readFile(const std::string& name, std::string& out) const {
    out.clear();
    const std::string path = fullPath(name);
    if (path.empty())
        return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.append(buffer, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok)
        out.clear();
    return ok;
}

bool FileService::removeFile(const std::string& path) const {
    return !path.empty() && std::remove(path.c_str()) == 0;
}

int FileService::removeLeftoverTemporaryFiles(const std::string& path) const {
    const auto slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
    DIR* dir = ::opendir(directory.c_str());
    if (!dir)
        return 0;
    const std::string base = withSeparator(directory);
    int removed = 0;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const bool ours = name.size() == prefix.size() + kTemporarySuffixLength - 5 &&
                          name.compare(0, prefix.size(), prefix) == 0;
        if (ours && isRegularFile(base + name) && ::unlink((base + name).c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool FileService::writeFileAtomically(const std::string& path, const std::string& data) const {
    if (path.empty() || path.back() == '/')
        return false;
    // The temporary file must live in the same directory so that rename replaces in one step.
    std::string temp = path + kTemporarySuffix;
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, data);
    // The data must be on the disk before the new name points at it; otherwise a power cut
    // just after the rename could leave an empty file where the saved game was.
    if (ok && ::fdatasync(fd) != 0)
        ok = false;
    // Keep the permissions an ordinary file would get; mkstemp creates it owner-only.
    if (ok)
        ::fchmod(fd, 0644);
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

} // namespace engine
