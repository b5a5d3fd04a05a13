// The world value and the game world's old names; see world.h.
#include "engine/world.h"

#include <cstring>

// Holds the one world the game plays and binds the older global names as references to its
// members, so a write through either spelling lands in the same storage. Those names stay tied to
// this world and do not show a copy. The functions reach a layer by number, clear a world, and
// read single cells for callers outside the simulation. Writers here go around layer[x][y], so
// they end with world_lists_forget to have the tick's lists built again.
world game_world;

grid_wide &game_level_map = game_world.map;
grid_wide &game_level_map_state = game_world.map_state;
listed_byte &game_level_map_layer2 = game_world.map_layer2;
listed_wide &game_level_map_state_layer2 = game_world.map_state_layer2;
listed_byte &game_level_map_layer3 = game_world.map_layer3;
listed_byte &game_level_map_state_layer3 = game_world.map_state_layer3;
listed_byte &game_level_object_from_playerid = game_world.object_from_playerid;
grid_wide &game_level_map_object_hold_by_player = game_world.map_object_hold_by_player;
grid_byte &game_level_map_generate_amount = game_world.map_generate_amount;
grid_byte &game_level_map_teleported = game_world.map_teleported;
grid_byte &game_level_map_autoteleportertime = game_world.map_autoteleportertime;
grid_byte &game_level_map_check = game_world.map_check;
grid_byte &game_level_map_soundplayed = game_world.map_soundplayed;
grid_wide &game_level_map_race = game_world.map_race;

teleporter_record (&teleporters)[TELEPORTERS_MAX] = game_world.teleporters;
int &teleporters_num = game_world.teleporters_num;
int &teleporter_state = game_world.teleporter_state;

int &game_level_w = game_world.level_w;
int &game_level_h = game_world.level_h;
int &game_level = game_world.level;
int &game_diamonds = game_world.diamonds;
char (&leveldesigner)[1000] = game_world.leveldesigner;
const int autoteleportertime_max = 40;

player_record (&players)[PLAYERS_MAX] = game_world.players;
game_random_state &game_random = game_world.random;

// Must follow the order of world_for_each_layer, where the layer numbers are counted; a name left
// out at the end would be a null pointer, not a build error.
static const char *const layer_names[WORLD_LAYERS] = {
    "map", "map_state", "map_layer2", "map_state_layer2", "map_layer3", "map_state_layer3",
    "object_from_playerid", "map_object_hold_by_player", "map_generate_amount", "map_teleported",
    "map_autoteleportertime", "map_check", "map_soundplayed", "map_race",
};

const char *world_layer_name(int layer)
{
    return layer >= 0 && layer < WORLD_LAYERS ? layer_names[layer] : "?";
}

int world_layer_get(const world &w, int layer, int x, int y)
{
    // Stays 0 for a number that matches no layer, as for a cell outside the grid.
    int value = 0, l = 0;
    world_for_each_layer(w, [&](const auto &plane) {
        // l goes up for each layer visited, matching or not: for layer 2 it is 0, 1, then 2 at
        // map_layer2.
        if (l++ == layer)
            value = grid_get(plane, x, y, 0);
    });
    return value;
}

void world_layer_set(world &w, int layer, int x, int y, int value)
{
    int l = 0;
    world_for_each_layer(w, [&](auto &plane) {
        if (l++ == layer)
            grid_set(plane, x, y, value);
    });
    // grid_set writes through at(), which does not raise world_layer_writes, so the lists must be
    // marked stale by hand.
    world_lists_forget(w);
}

int world_rows(const world &w)
{
    int rows = w.rows_used > w.level_h ? w.rows_used : w.level_h;
    // world_copy multiplies the result by the row size, so more than GRID_SIZE would run past a
    // layer.
    return rows < 0 ? 0 : (rows > GRID_SIZE ? GRID_SIZE : rows);
}

void world_clear(world &w)
{
    world_for_each_layer(w, [](auto &plane) { memset(plane.cells, 0, sizeof plane.cells); });
    // Holds only because the full grid was zeroed above; world_rows still counts the level_h rows,
    // as the level size is kept.
    w.rows_used = 0;
    memset(w.teleporters, 0, sizeof w.teleporters);
    w.teleporters_num = 0;
    w.teleporter_state = 0;
    world_lists_forget(w);
}

static inline bool in_level(int x, int y)
{
    return x >= 0 && y >= 0 && x < game_level_w && y < game_level_h && x < GRID_SIZE && y < GRID_SIZE;
}

// Outside the level this gives OBJ_FREE, whereas grid_get defaults to OBJ_BORDER outside the grid.
int game_get_map_title(int x, int y) { return in_level(x, y) ? (int)game_level_map[x][y] : (int)OBJ_FREE; }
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
