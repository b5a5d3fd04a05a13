// Memory for the platform's own records (sprites, pictures).
#ifndef KORVADEL_PLATFORM_MEMORY_H
#define KORVADEL_PLATFORM_MEMORY_H

// Allocates size bytes; on failure prints a message and exits with status 1.
void *platform_malloc(int size);

#endif
