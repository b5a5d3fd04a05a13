// The lists a world keeps for its tick (the bombs, the teleporter cells and
// their destinations), built afresh from the layers; see world.h.
#include <cstdint>

#include "engine/cell_scan.h"
#include "engine/objects.h"
#include "engine/rules.h"
#include "engine/world.h"

// Starts above 0, the mark of lists never built.
uint64_t world_layer_writes = 1;

void world_lists_build(world &w)
{
    bomb_count_all(w);
    // Layer 2 only holds what the level put there: the teleporter pass may
    // go by this list for the whole level.
    int n = 0;
    scan_cells(w.map_layer2, OBJ_TELEPORTER, w.level_w, w.level_h, [&](int x, int y) {
        if (n < 0)
            return;
        if (n == TELEPORTERS_MAX) {
            n = -1;
            return;
        }
        w.teleporter_cells[n++] = y * GRID_SIZE + x;
    });
    w.teleporter_cells_num = n;
    teleporter_index_build(w, w.teleporter_destinations);
    w.lists_writes = world_layer_writes;
    w.lists_w = w.level_w;
    w.lists_h = w.level_h;
    w.lists_teleporters = w.teleporters_num;
}
