/*
 * The lock lives as long as its open descriptor: take keeps it in fd_ on success and closes it on
 * failure, and the destructor closes a kept one.
 */
#include "engine/platform/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

InstanceLock::Outcome InstanceLock::take(const std::string& directory) {
    // A repeated call succeeds without looking at directory, even a different one.
    if (fd_ >= 0)
        return Outcome::Taken;
    std::string path = directory;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += kFileName;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return Outcome::Unavailable;
    int result = 0;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Read before close, which may overwrite errno.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? Outcome::HeldByOther : Outcome::Unavailable;
    }
    fd_ = fd;
    return Outcome::Taken;
}

} // namespace engine
