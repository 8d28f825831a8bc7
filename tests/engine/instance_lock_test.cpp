/*
 * Checks that an InstanceLock is held by one object per directory at a time, and that it comes
 * free both when the holder is destroyed and when its process is killed. The first test works
 * within one process, the second with a forked child that takes the lock and reports through a
 * pipe.
 */
#include "engine/platform/InstanceLock.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using engine::InstanceLock;

TEST(InstanceLock, OneHolderPerDirectoryUntilItLetsGo) {
    testsupport::ScratchDirectory scratch("lock");
    ASSERT_TRUE(scratch.ok());
    auto first = std::make_unique<InstanceLock>();
    EXPECT_EQ(first->take(scratch.path()), InstanceLock::Outcome::Taken);
    EXPECT_EQ(first->take(scratch.path()), InstanceLock::Outcome::Taken) << "taking it again keeps it";
    InstanceLock second;
    // The trailing slash names the same directory, and a second object is refused even within the
    // same process.
    EXPECT_EQ(second.take(scratch.path() + "/"), InstanceLock::Outcome::HeldByOther);
    testsupport::ScratchDirectory other("lock");
    InstanceLock elsewhere;
    EXPECT_EQ(elsewhere.take(other.path()), InstanceLock::Outcome::Taken) << "another directory is free";
    first.reset();
    EXPECT_EQ(second.take(scratch.path()), InstanceLock::Outcome::Taken);
    InstanceLock nowhere;
    EXPECT_EQ(nowhere.take(scratch.path() + "/no/such/directory"), InstanceLock::Outcome::Unavailable);
}

TEST(InstanceLock, AKilledHolderLeavesNoLockBehind) {
    testsupport::ScratchDirectory scratch("lock");
    ASSERT_TRUE(scratch.ok());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        InstanceLock held;
        const char byte = held.take(scratch.path()) == InstanceLock::Outcome::Taken ? 1 : 0;
        if (::write(ready[1], &byte, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    // The read blocks until the child has tried to take the lock, so the check below cannot run
    // too early.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(byte, 1);
    InstanceLock meanwhile;
    EXPECT_EQ(meanwhile.take(scratch.path()), InstanceLock::Outcome::HeldByOther);
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child makes sure it is gone before the next attempt to take its lock.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    InstanceLock next;
    EXPECT_EQ(next.take(scratch.path()), InstanceLock::Outcome::Taken);
}
