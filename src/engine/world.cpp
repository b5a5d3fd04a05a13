// The world value; see world.h.
#include "engine/world.h"

#include <cstdio>
#include <cstring>

const int autoteleportertime_max = 40;


// The order must match the calls in world_for_each_layer, since a layer's number is its position
// in both; index 2 is map_layer2 in each.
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
    // The layers differ in cell type, so a counter finds the wanted one during the walk. An
    // unknown layer number or a cell off the grid leaves value at 0.
    int value = 0, l = 0;
    world_for_each_layer(w, [&](const auto &plane) {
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
    // grid_set writes through at(), which does not raise world_layer_writes, so the bomb and
    // teleporter lists must be marked stale by hand.
    world_lists_forget(w);
}

void world_fail(const world &w, const char *text)
{
    // Appends after earlier messages; snprintf cuts the text to the room left and keeps the
    // terminator.
    const size_t had = strlen(w.error);
    snprintf(w.error + had, sizeof w.error - had, "%s", text);
}

int world_rows(const world &w)
{
    // The larger count wins, then is held to 0 .. GRID_SIZE: rows_used 40 with level_h 64 gives
    // 64.
    int rows = w.rows_used > w.level_h ? w.rows_used : w.level_h;
    return rows < 0 ? 0 : (rows > GRID_SIZE ? GRID_SIZE : rows);
}

void world_clear(world &w)
{
    world_for_each_layer(w, [](auto &plane) { memset(plane.cells, 0, sizeof plane.cells); });
    // True only because the full grid was just zeroed; world_rows still counts level_h, which
    // stays as it was.
    w.rows_used = 0;
    memset(w.teleporters, 0, sizeof w.teleporters);
    w.teleporters_num = 0;
    w.teleporter_state = 0;
    w.error[0] = '\0';
    world_lists_forget(w);
}

static inline bool in_level(const world &w, int x, int y)
{
    // The layers' operator[] checks no bounds, so the grid limits are tested besides the level
    // size.
    return x >= 0 && y >= 0 && x < w.level_w && y < w.level_h && x < GRID_SIZE && y < GRID_SIZE;
}

int game_get_map_title(const world &w, int x, int y) { return in_level(w, x, y) ? (int)w.map[x][y] : (int)OBJ_FREE; }
// The 1 given outside the level means no teleporter here, and no bomb in layer 3.
int game_get_map_layer2(const world &w, int x, int y) { return in_level(w, x, y) ? w.map_layer2[x][y] : 1; }
int game_get_map_layer3(const world &w, int x, int y) { return in_level(w, x, y) ? w.map_layer3[x][y] : 1; }
int game_get_map_state(const world &w, int x, int y) { return in_level(w, x, y) ? w.map_state[x][y] : 0; }
int game_get_map_state_layer2(const world &w, int x, int y) { return in_level(w, x, y) ? w.map_state_layer2[x][y] : 0; }
int game_get_map_state_layer3(const world &w, int x, int y) { return in_level(w, x, y) ? w.map_state_layer3[x][y] : 0; }
int game_get_map_generate_amount(const world &w, int x, int y) { return in_level(w, x, y) ? w.map_generate_amount[x][y] : 0; }

void game_get_map_dimen(const world &w, int *width, int *height)
{
    *width = w.level_w;
    *height = w.level_h;
}

// Bounded by the grid alone, unlike the accessors above.
int get_teleporter_status(const world &w, int x, int y) { return grid_get(w.map_teleported, x, y, 0); }

const char *get_leveldesigner(const world &w) { return w.leveldesigner; }
