// The sanitizer suite's leak check catches a block of ours that nobody
// frees, whatever the suppressions of the system libraries' own leaks say.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

#include "platform/memory.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

namespace {

void *volatile kept = nullptr;

// Allocates a block through the platform's allocator and drops the only pointer.
__attribute__((noinline)) void lose_a_block()
{
    kept = platform_malloc(4321);
    kept = nullptr;
}

}  // namespace

TEST(LeakCheck, ALeakOfOursFailsTheRun)
{
    EXPECT_EXIT(
        {
            lose_a_block();
            // Ends the process with a failing status when it finds the block.
            __lsan_do_leak_check();
            fprintf(stderr, "no leak found\n");
            _exit(0);
        },
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; }, "4321 byte\\(s\\) in 1 object\\(s\\)(.|\n)*platform_malloc");
}
#else
TEST(LeakCheck, ALeakOfOursFailsTheRun) { GTEST_SKIP() << "only the sanitizer build looks for leaks"; }
#endif
