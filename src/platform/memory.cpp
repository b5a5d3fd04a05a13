// Memory for the platform's records; see memory.h.
#include "platform/memory.h"

#include <cstdio>
#include <cstdlib>

void *platform_malloc(int size)
{
    void *p = size > 0 ? malloc((size_t)size) : malloc(1);
    if (p == nullptr) {
        fprintf(stderr, "Can not allocate memory %d bytes of memory\n", size);
        exit(1);
    }
    return p;
}
