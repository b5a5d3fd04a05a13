// The platform's allocator ends the game with its message when memory runs out.
#include <gtest/gtest.h>

#include <climits>
#include <sys/resource.h>

#include "platform/memory.h"

#if !defined(__SANITIZE_ADDRESS__)
// The child limits its address space so that the allocation must fail.
static void allocate_too_much()
{
    struct rlimit lim;
    lim.rlim_cur = lim.rlim_max = 256u << 20;
    setrlimit(RLIMIT_AS, &lim);
    platform_malloc(INT_MAX);
}

TEST(PlatformMallocDeathTest, FailureExitsWithItsMessage)
{
    EXPECT_EXIT(allocate_too_much(), testing::ExitedWithCode(1),
                "Can not allocate memory 2147483647 bytes of memory\n");
}
#endif
