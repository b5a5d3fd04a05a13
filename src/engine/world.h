// The world grid: fourteen 512 x 512 layers of one level, the teleporter
// table and the level-wide values. Cells are (x, y), column first.
#ifndef KORVADEL_WORLD_H
#define KORVADEL_WORLD_H

#include "engine/objects.h"

#define GRID_SIZE 512
#define TELEPORTERS_MAX 1000

// layer[x][y] is element x * 512 + y, as the level format expects.
typedef int grid_layer[GRID_SIZE][GRID_SIZE];

extern grid_layer game_level_map;                       // object code
extern grid_layer game_level_map_state;                 // state of the base object
extern grid_layer game_level_map_layer2;                // 16 = teleporter
extern grid_layer game_level_map_state_layer2;          // teleporter state
extern grid_layer game_level_map_layer3;                // 17 = bomb; 0 or 1 = none
extern grid_layer game_level_map_state_layer3;          // bomb fuse
extern grid_layer game_level_object_from_playerid;      // bomb owner + 1
extern grid_layer game_level_map_object_hold_by_player; // mower holder
extern grid_layer game_level_map_generate_amount;       // generator stock
extern grid_layer game_level_map_teleported;            // arrived by teleport
extern grid_layer game_level_map_autoteleportertime;    // ticks on a teleporter
extern grid_layer game_level_map_check;                 // handled this tick
extern grid_layer game_level_map_soundplayed;           // landing sound due
extern grid_layer game_level_map_race;                  // RACE replication scratch

// All fourteen layers, the RACE scratch layer last.
#define WORLD_LAYERS 14
extern grid_layer *const world_layers[WORLD_LAYERS];

struct teleporter_record {
    int x;
    int y;
    int state;
};

extern teleporter_record teleporters[TELEPORTERS_MAX];
extern int teleporters_num;
extern int teleporter_state;

extern int game_level_w;
extern int game_level_h;
extern int game_level;
extern int game_diamonds;
extern char leveldesigner[1000];
extern const int autoteleportertime_max;

// Clears all fourteen layers over the full grid and the teleporter table.
void world_clear();

// True for cells of the 512 x 512 grid.
inline bool grid_inside(int x, int y)
{
    return x >= 0 && y >= 0 && x < GRID_SIZE && y < GRID_SIZE;
}

// Bounded cell access for the simulation: outside the grid a read gives
// outside_value (OBJ_BORDER for the base layer) and a write does nothing.
inline int grid_get(const grid_layer &layer, int x, int y, int outside_value = OBJ_BORDER)
{
    return grid_inside(x, y) ? layer[x][y] : outside_value;
}

inline void grid_set(grid_layer &layer, int x, int y, int value)
{
    if (grid_inside(x, y))
        layer[x][y] = value;
}

// The cells (0 <= x < w, 0 <= y < h, clipped to the grid) whose layer holds
// value, in row-major order (rows from the top, each left to right), as
// indexes y * GRID_SIZE + x into out (room for GRID_SIZE * GRID_SIZE);
// returns how many. The layer is read column by column, the way it lies in
// memory, which is many times faster than a row-major sweep over it.
int world_find_cells(const grid_layer &layer, int value, int w, int h, int *out);

// Accessors for readers outside the simulation; they check the level size
// and give a default outside it.
int game_get_map_title(int x, int y);
int game_get_map_layer2(int x, int y);
int game_get_map_layer3(int x, int y);
int game_get_map_state(int x, int y);
int game_get_map_state_layer2(int x, int y);
int game_get_map_state_layer3(int x, int y);
int game_get_map_generate_amount(int x, int y);
void game_get_map_dimen(int *w, int *h);
int get_teleporter_status(int x, int y);
const char *get_leveldesigner();

#endif
