// The world grid and its level-wide values; see world.h.
#include "engine/world.h"

#include <algorithm>
#include <cstring>

grid_layer game_level_map;
grid_layer game_level_map_state;
grid_layer game_level_map_layer2;
grid_layer game_level_map_state_layer2;
grid_layer game_level_map_layer3;
grid_layer game_level_map_state_layer3;
grid_layer game_level_object_from_playerid;
grid_layer game_level_map_object_hold_by_player;
grid_layer game_level_map_generate_amount;
grid_layer game_level_map_teleported;
grid_layer game_level_map_autoteleportertime;
grid_layer game_level_map_check;
grid_layer game_level_map_soundplayed;
grid_layer game_level_map_race;

teleporter_record teleporters[TELEPORTERS_MAX];
int teleporters_num = 0;
int teleporter_state = 0;

int game_level_w = GRID_SIZE;
int game_level_h = GRID_SIZE;
int game_level = 1;
int game_diamonds = 1;
char leveldesigner[1000] = "";
const int autoteleportertime_max = 40;

grid_layer *const world_layers[WORLD_LAYERS] = {
    &game_level_map, &game_level_map_state, &game_level_map_layer2,
    &game_level_map_state_layer2, &game_level_map_layer3,
    &game_level_map_state_layer3, &game_level_object_from_playerid,
    &game_level_map_object_hold_by_player, &game_level_map_generate_amount,
    &game_level_map_teleported, &game_level_map_autoteleportertime,
    &game_level_map_check, &game_level_map_soundplayed, &game_level_map_race,
};

void world_clear()
{
    for (grid_layer *layer : world_layers)
        memset(*layer, 0, sizeof(grid_layer));
    memset(teleporters, 0, sizeof teleporters);
    teleporters_num = 0;
    teleporter_state = 0;
}

int world_find_cells(const grid_layer &layer, int value, int w, int h, int *out)
{
    w = std::min(w, GRID_SIZE);
    h = std::min(h, GRID_SIZE);
    int n = 0;
    for (int x = 0; x < w; x++)
        for (int y = 0; y < h; y++)
            if (layer[x][y] == value)
                out[n++] = y * GRID_SIZE + x;
    std::sort(out, out + n);
    return n;
}

static inline bool in_level(int x, int y)
{
    return x >= 0 && y >= 0 && x < game_level_w && y < game_level_h && x < GRID_SIZE && y < GRID_SIZE;
}

int game_get_map_title(int x, int y) { return in_level(x, y) ? game_level_map[x][y] : OBJ_FREE; }
int game_get_map_layer2(int x, int y) { return in_level(x, y) ? game_level_map_layer2[x][y] : 1; }
int game_get_map_layer3(int x, int y) { return in_level(x, y) ? game_level_map_layer3[x][y] : 1; }
int game_get_map_state(int x, int y) { return in_level(x, y) ? game_level_map_state[x][y] : 0; }
int game_get_map_state_layer2(int x, int y) { return in_level(x, y) ? game_level_map_state_layer2[x][y] : 0; }
int game_get_map_state_layer3(int x, int y) { return in_level(x, y) ? game_level_map_state_layer3[x][y] : 0; }
int game_get_map_generate_amount(int x, int y) { return in_level(x, y) ? game_level_map_generate_amount[x][y] : 0; }

void game_get_map_dimen(int *w, int *h)
{
    *w = game_level_w;
    *h = game_level_h;
}

int get_teleporter_status(int x, int y) { return grid_get(game_level_map_teleported, x, y, 0); }

const char *get_leveldesigner() { return leveldesigner; }
