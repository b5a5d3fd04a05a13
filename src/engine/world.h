// The world: everything the simulation reads and writes, in one value. The
// fourteen layers of the 512 x 512 grid (row by row, each in the narrowest
// type its values need), the teleporter table, the level-wide values, the
// game values of a tick, the players' game records and the generator.
//
// The game plays w; the display, the menus, the tools and the tests
// read its parts by name. A copy of a world runs on its own: the rules take
// the world they act on.
#ifndef KORVADEL_WORLD_H
#define KORVADEL_WORLD_H

#include <cstddef>
#include <cstdint>

#include "engine/edge.h"
#include "engine/objects.h"
#include "engine/player_record.h"
#include "engine/random.h"

#define GRID_SIZE 512
#define TELEPORTERS_MAX 1000

// One layer: cell (x, y) is element y * GRID_SIZE + x, so a row-by-row sweep
// reads memory in order. layer[x][y] still works: layer[x] is a column view.
template <typename T>
struct grid_plane {
    typedef T value_type;
    T cells[GRID_SIZE * GRID_SIZE];

    struct column {
        T *base;
        int x;
        T &operator[](int y) const { return base[(ptrdiff_t)y * GRID_SIZE + x]; }
    };
    struct const_column {
        const T *base;
        int x;
        const T &operator[](int y) const { return base[(ptrdiff_t)y * GRID_SIZE + x]; }
    };
    column operator[](int x) { return {cells, x}; }
    const_column operator[](int x) const { return {cells, x}; }

    T &at(int x, int y) { return cells[(ptrdiff_t)y * GRID_SIZE + x]; }
    const T &at(int x, int y) const { return cells[(ptrdiff_t)y * GRID_SIZE + x]; }
    T *row(int y) { return cells + (ptrdiff_t)y * GRID_SIZE; }
    const T *row(int y) const { return cells + (ptrdiff_t)y * GRID_SIZE; }
};

// A layer the tick keeps lists of (teleporters and bombs, see struct world):
// a write through layer[x][y], the way the loaders, the tools and the tests
// write a cell, also tells every world that its lists may be out of date.
// Reading that way, and the rules' own at() and row(), cost nothing extra.
extern uint64_t world_layer_writes;

template <typename T>
struct listed_plane : grid_plane<T> {
    struct cell {
        T *p;
        operator T() const { return *p; }
        cell &operator=(int value)
        {
            *p = (T)value;
            world_layer_writes++;
            return *this;
        }
        cell &operator=(const cell &other) { return *this = (int)(T)other; }
    };
    struct column {
        T *base;
        int x;
        cell operator[](int y) const { return {base + (ptrdiff_t)y * GRID_SIZE + x}; }
    };
    column operator[](int x) { return {this->cells, x}; }
    typename grid_plane<T>::const_column operator[](int x) const { return {this->cells, x}; }
};

// Object codes (up to 2002), states (teleporter states reach 309 in RACE)
// and the mower's holder (up to 1004) need 16 bits; flags, fuses (up to 21),
// owners (0 to 4), generator stock (up to 30) and teleporter time (up to 40)
// fit a byte.
typedef grid_plane<int16_t> grid_wide;
typedef grid_plane<uint8_t> grid_byte;
typedef listed_plane<int16_t> listed_wide;
typedef listed_plane<uint8_t> listed_byte;
static_assert(sizeof(listed_byte) == sizeof(grid_byte), "a listed layer is just its cells");

struct teleporter_record {
    int x;
    int y;
    int state;
};

// The destinations of each teleporter state (below TELEPORTER_STATES), for
// a pass that teleports many times while the table stays as it is.
#define TELEPORTER_STATES 512
struct teleporter_index {
    int first[TELEPORTER_STATES + 1];  // state s: list[first[s] .. first[s + 1])
    int list[TELEPORTERS_MAX];         // record numbers, in the table's order
};

#define SOUND_QUEUE_MAX 1024

struct world {
    // The layers, in the checksum's order.
    grid_wide map;                        // object code
    grid_wide map_state;                  // state of the base object
    listed_byte map_layer2;               // 16 = teleporter
    listed_wide map_state_layer2;         // teleporter state
    listed_byte map_layer3;               // 17 = bomb; 0 or 1 = none
    listed_byte map_state_layer3;         // bomb fuse
    listed_byte object_from_playerid;     // bomb owner + 1
    grid_wide map_object_hold_by_player;  // mower holder
    grid_byte map_generate_amount;        // generator stock
    grid_byte map_teleported;             // arrived by teleport
    grid_byte map_autoteleportertime;     // ticks on a teleporter
    grid_byte map_check;                  // handled this tick
    grid_byte map_soundplayed;            // landing sound due
    grid_wide map_race;                   // RACE replication scratch

    teleporter_record teleporters[TELEPORTERS_MAX];
    int teleporters_num = 0;
    int teleporter_state = 0;

    // The level.
    int level_w = GRID_SIZE;
    int level_h = GRID_SIZE;
    int level = 1;
    int diamonds = 1;
    char leveldesigner[1000] = "";
    // Rows below this one are zero in every layer (a copy or a clear stops
    // there); the level's own rows are always counted.
    int rows_used = GRID_SIZE;

    // The game and its tick.
    int players_num = 1;
    int mode_ID = 0;
    int mappack_ID = 0;
    int frame = 0;
    int speedrun_set = 0;
    int mappack_end_reaced = 0;
    int living_count = 0;
    int lit_bombs[PLAYERS_MAX] = {};
    int monster_AI_disabled[100] = {};
    int tmpitemlist[5] = {};
    player_record players[PLAYERS_MAX] = {};
    game_random_state random = game_random_first();

    // A world played beside the game's (a copy played ahead by the computer
    // players, the network or the planner): its tick keeps what it did to
    // itself. The game's world (side false) also records its tape, notes its
    // moves for the display, keeps the match's figures and enters its
    // highscores. world_new makes side worlds; a copy keeps the target's.
    bool side = false;

    // What the game cannot go on with (a level it cannot start, a player the
    // records lost): the lines the game prints before it ends with status
    // 1, empty while all is well. A level start or a tick writes it
    // (world_fail) and goes no further; whoever runs them prints it and ends
    // the program (the game, a tool) or takes it as the answer (a check).
    // Written even through a const world by a lookup that finds the records
    // broken. Neither compared nor hashed.
    mutable char error[800] = "";

    // What the tick leaves for the edge: its sound requests, in order.
    // Neither compared nor hashed.
    sound_request sounds[SOUND_QUEUE_MAX];
    int sounds_num = 0;
    int sounds_dropped = 0;

    // What the tick would otherwise look for over the whole level each time:
    // kept by the rules as they write (bomb_cell_set, bomb_owner_set,
    // bomb_fuse_set; no rule writes layer 2), and built afresh from the layers by world_lists_refresh
    // when they were written another way since (a level load, world_clear, a
    // tool or a test). They follow from the layers and the teleporter table,
    // so world_compare and the checksum leave them out.
    //
    // Bombs (layer 3 = OBJ_BOMB) inside the level of each owner 1..4 (0
    // collects the rest and means nothing).
    int bombs_of[PLAYERS_MAX + 1] = {};
    // The cells whose layer 3 holds a lit bomb (fuse above 0): bit x % 64 of
    // lit_bomb_bits[y][x / 64].
    uint64_t lit_bomb_bits[GRID_SIZE][GRID_SIZE / 64] = {};
    // The teleporter cells of the level (layer 2 = OBJ_TELEPORTER), row by
    // row as y * GRID_SIZE + x; -1 when there are more than fit, and the
    // teleporter pass looks for them itself.
    int teleporter_cells_num = 0;
    int teleporter_cells[TELEPORTERS_MAX] = {};
    teleporter_index teleporter_destinations = {};
    // What the lists were built from: world_layer_writes then (0: nothing
    // yet), the level's size and the table's length.
    uint64_t lists_writes = 0;
    int lists_w = 0;
    int lists_h = 0;
    int lists_teleporters = 0;
};

// The lists of w up to date: built afresh unless nothing was written outside
// the rules since they were (engine/tick_lists.cpp).
void world_lists_build(world &w);
inline bool world_lists_current(const world &w)
{
    return w.lists_writes == world_layer_writes && w.lists_w == w.level_w && w.lists_h == w.level_h &&
           w.lists_teleporters == w.teleporters_num;
}
inline void world_lists_refresh(world &w)
{
    if (!world_lists_current(w))
        world_lists_build(w);
}
// For a writer of the layers that goes around layer[x][y] (a memcpy, at()):
// the lists are built again before the tick needs them.
inline void world_lists_forget(world &w) { w.lists_writes = 0; }

// The layers by number, in the checksum's order; the RACE scratch layer last.
#define WORLD_LAYERS 14
const char *world_layer_name(int layer);
int world_layer_get(const world &w, int layer, int x, int y);
void world_layer_set(world &w, int layer, int x, int y, int value);

// Calls f(layer) for each layer in order.
template <typename W, typename F>
void world_for_each_layer(W &w, F f)
{
    f(w.map);
    f(w.map_state);
    f(w.map_layer2);
    f(w.map_state_layer2);
    f(w.map_layer3);
    f(w.map_state_layer3);
    f(w.object_from_playerid);
    f(w.map_object_hold_by_player);
    f(w.map_generate_amount);
    f(w.map_teleported);
    f(w.map_autoteleportertime);
    f(w.map_check);
    f(w.map_soundplayed);
    f(w.map_race);
}

// Adds text to w.error (cut to its room), and whether w failed.
void world_fail(const world &w, const char *text);
inline bool world_failed(const world &w) { return w.error[0] != '\0'; }

// The rows of w that may hold anything but zero.
int world_rows(const world &w);

extern const int autoteleportertime_max;

// Clears all fourteen layers over the full grid, the teleporter table and a
// failure.
void world_clear(world &w);

// True for cells of the 512 x 512 grid.
inline bool grid_inside(int x, int y)
{
    return (unsigned)x < GRID_SIZE && (unsigned)y < GRID_SIZE;
}

// Bounded cell access for the simulation: outside the grid a read gives
// outside_value (OBJ_BORDER for the base layer) and a write does nothing.
template <typename T>
inline int grid_get(const grid_plane<T> &layer, int x, int y, int outside_value = OBJ_BORDER)
{
    return grid_inside(x, y) ? (int)layer.at(x, y) : outside_value;
}

template <typename T>
inline void grid_set(grid_plane<T> &layer, int x, int y, int value)
{
    if (grid_inside(x, y))
        layer.at(x, y) = (T)value;
}

// The cells (0 <= x < w, 0 <= y < h, clipped to the grid) whose layer holds
// value, in row-major order, as indexes y * GRID_SIZE + x into out (room for
// GRID_SIZE * GRID_SIZE); returns how many.
template <typename T>
int world_find_cells(const grid_plane<T> &layer, int value, int w, int h, int *out)
{
    w = w < GRID_SIZE ? w : GRID_SIZE;
    h = h < GRID_SIZE ? h : GRID_SIZE;
    int n = 0;
    for (int y = 0; y < h; y++) {
        const T *row = layer.row(y);
        for (int x = 0; x < w; x++)
            if (row[x] == value)
                out[n++] = y * GRID_SIZE + x;
    }
    return n;
}

// Accessors for readers outside the simulation; they check the level size
// and give a default outside it.
int game_get_map_title(const world &w, int x, int y);
int game_get_map_layer2(const world &w, int x, int y);
int game_get_map_layer3(const world &w, int x, int y);
int game_get_map_state(const world &w, int x, int y);
int game_get_map_state_layer2(const world &w, int x, int y);
int game_get_map_state_layer3(const world &w, int x, int y);
int game_get_map_generate_amount(const world &w, int x, int y);
void game_get_map_dimen(const world &w, int *width, int *height);
int get_teleporter_status(const world &w, int x, int y);
const char *get_leveldesigner(const world &w);

#endif
