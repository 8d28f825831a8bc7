#pragma once

#include <string>

namespace engine {

// Keeps a second copy of an application away from the same data directory: the first holds an
// exclusive lock (flock) on a lock file there for as long as it runs. The kernel lets go of the
// lock when the process ends in any way, a kill included, so a lock left behind never stops the
// next start.
class InstanceLock {
public:
    // The lock file in the data directory.
    static constexpr const char* kFileName = "instance.lock";

    // What became of an attempt to take the lock.
    enum class Outcome {
        Taken,       // this process holds the directory now
        HeldByOther, // another running process holds it
        Unavailable  // no lock file could be opened (a read-only or missing directory)
    };

    InstanceLock() = default;
    // Lets go of the lock.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Tries once, without waiting, to take the lock of directory (a path with or without a
    // final '/'). The lock file is created when missing and never written to.
    Outcome take(const std::string& directory);

private:
    int fd_ = -1;
};

} // namespace engine
