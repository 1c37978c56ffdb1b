#include "core/CoreDumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The change lasts for the whole process, so it is made in a child: the exit code tells which
// check failed (0 all well).
int disabledInChild() {
    const pid_t child = fork();
    if (child == 0) {
        coreDumps::disable();
        rlimit limit{};
        getrlimit(RLIMIT_CORE, &limit);
        if (limit.rlim_cur != 0 || limit.rlim_max != 0)
            _exit(1);
        if (prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0)
            _exit(2);
        _exit(0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CoreDumpsTest, AfterDisablingNoCoreFileCanBeWrittenAndTheProcessIsNotDumpable) {
    // The parent starts dumpable with a limit of its own, so the child's values are its doing.
    ASSERT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1);
    EXPECT_EQ(disabledInChild(), 0);
}

} // namespace
