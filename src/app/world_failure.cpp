// The game's end on a failed world; see world_failure.h.
#include "app/world_failure.h"

#include <cstdio>
#include <cstdlib>

#include "engine/world.h"

void app_end_if_failed(const world &w)
{
    if (!world_failed(w))
        return;
    fputs(w.error, stderr);
    exit(1);
}
