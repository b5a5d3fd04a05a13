// One tick of the simulation: the check layer, the main pass with the door
// rule and the start-of-level freeze, the dispatch of every cell to its rule,
// the teleporter pass, the bomb pass and the reload when nobody is left.
#include "engine/play.h"

#include <cstdio>
#include <cstring>

#include "engine/cell_scan.h"
#include "engine/configfile.h"
#include "engine/edge.h"
#include "engine/game.h"
#include "engine/gravity_cell.h"
#include "engine/level_start.h"
#include "engine/moves.h"
#include "engine/pass_groups.h"
#include "engine/rules.h"
#include "engine/tape_recorder.h"
#include "engine/world.h"

int &game_living_count = game_world.living_count;
int (&game_lit_bombs)[PLAYERS_MAX] = game_world.lit_bombs;
void (*game_tick_reload_level)() = game_level_reload;

// Rows and columns a pass may visit: the level, never more than the grid.
static int pass_w(const world &w) { return w.level_w < 0 ? 0 : (w.level_w < GRID_SIZE ? w.level_w : GRID_SIZE); }
static int pass_h(const world &w) { return w.level_h < 0 ? 0 : (w.level_h < GRID_SIZE ? w.level_h : GRID_SIZE); }

static bool is_game_world(const world &w) { return &w == &game_world; }

void world_sounds_play(world &w)
{
    if (w.sounds_num > 0)
        play_sounds(w.sounds, w.sounds_num);
    w.sounds_num = 0;
}

void game_tick_restart()
{
    speedrun_set = 0;
    tape_note_restart();
    if (get_config_bool_debug() == 1)
        fprintf(stderr, "play_level Gamemode %d\n", game_mode_ID);
}

int game_tick_begin(world &w)
{
    if (w.mappack_end_reaced == 1)
        return 1;
    w.living_count = 0;
    if (w.mode_ID == SPEEDRUN && w.speedrun_set != 1) {
        for (int p = 0; p < PLAYERS_MAX; p++)
            player_set_success(w, p);
        w.speedrun_set = 1;
    }
    if (is_game_world(w))
        tape_note_begin();
    return 0;
}

int game_tick_begin() { return game_tick_begin(game_world); }

void game_tick_clear_check(world &w)
{
    const int width = pass_w(w), h = pass_h(w);
    for (int y = 0; y < h; y++)
        memset(w.map_check.row(y), 0, (size_t)width);
}

void game_tick_clear_check() { game_tick_clear_check(game_world); }

// The rule of one cell in the main pass: how far it reached (rules.h), or
// CELL_FINISHED when a player finished the level.
#define CELL_FINISHED (-1)
static inline int dispatch(world &w, int x, int y, int c)
{
    switch (c) {
    case OBJ_DIAMOND:
    case OBJ_BOULDER:
    case OBJ_FALLING_DIAMOND:
    case OBJ_FALLING_BOULDER:
        if (w.mode_ID != BOMBERDASH)
            return game_gravity(w, x, y, c);
        return REACH_NONE;
    case OBJ_MONSTER_B:
    case OBJ_MONSTER_F:
    case OBJ_MONSTER_M:
    case OBJ_MONSTER_SMALL_M:
        return game_monster(w, x, y, c);
    case OBJ_PLAYER:
        return game_player_turn(w, x, y) ? CELL_FINISHED : REACH_ANY;
    case OBJ_DIAMOND_GENERATOR:
    case OBJ_BOULDER_GENERATOR:
        // What it lets fall lands below, marked, and only takes a free
        // cell there away.
        game_generator(w, x, y, c);
        return REACH_NONE;
    case OBJ_EXPLOSION_1:
        // The state stays and becomes the diamond's colour.
        w.map.at(x, y) = OBJ_DIAMOND;
        return REACH_NONE;
    case OBJ_EXPLOSION_2:
        w.map.at(x, y) = OBJ_FREE;
        return REACH_NEXT;
    case OBJ_EXPLOSION_ITEM:
        game_explosion_item_pick(w, x, y);
        return REACH_NEXT;
    case OBJ_PLAYER_DOOR:
        // The door became a player, whose turn comes next tick.
        return REACH_ANY;
    default:
        return REACH_NONE;
    }
}

static inline bool is_gravity_code(int c)
{
    return ((unsigned)(c - OBJ_DIAMOND) <= 1u) | ((c == OBJ_FALLING_DIAMOND) | (c == OBJ_FALLING_BOULDER));
}

static inline bool is_monster_code(int c)
{
    return ((unsigned)(c - OBJ_MONSTER_B) <= 1u) | ((unsigned)(c - OBJ_MONSTER_M) <= 1u);
}

// The start-of-level freeze: only the doors count.
static void frozen_pass(world &w, int width, int h)
{
    for (int y = 0; y < h; y++) {
        uint8_t *check = w.map_check.row(y);
        const int16_t *map = w.map.row(y);
        for (int x = 0; x < width; x++) {
            if (check[x] == 1)
                continue;
            check[x] = 1;
            if (map[x] == OBJ_PLAYER_DOOR)
                w.living_count++;
        }
    }
}

// The check marks of a group's first n cells.
static inline void mark_group(uint8_t *check, int n)
{
#if defined(__SSE2__)
    if (n == GROUP) {
        _mm_storeu_si128((__m128i *)check, _mm_set1_epi8(1));
        return;
    }
#endif
    memset(check, 1, (size_t)n);
}

// The main pass on rows 0..h-1, columns 0..width-1 (see pass_groups.h).
template <bool gravity>
static int main_pass(world &w, int width, int h)
{
    const group_test test(active_codes[gravity ? 0 : 1]);
    for (int y = 0; y < h; y++) {
        uint8_t *check = w.map_check.row(y);
        const int16_t *map = w.map.row(y);
        // Rows are GRID_SIZE cells apart, so a group never reads past its row.
        for (int x0 = 0; x0 < width; x0 += GROUP) {
            const int n = width - x0 < GROUP ? width - x0 : GROUP;
            const unsigned in_level = n == GROUP ? 0xffffu : (1u << n) - 1;
            // Cells whose rule would change nothing are left out too, above
            // the grid's last row.
            const bool rests = y + 1 < GRID_SIZE;
            // ... and every cell of the group is one away from them too.
            const bool inner = rests && x0 > 0 && x0 + GROUP < GRID_SIZE;
            // The cells that wait, as the layers are now.
            auto waiting = [&]() __attribute__((always_inline)) {
                unsigned bits = test.waiting(map + x0, check + x0) & in_level;
                return rests && bits != 0 ? bits & ~rest_test::stable<gravity>(w, x0, y) : bits;
            };
            // Only the next one or two cells may have come to act: a bit
            // for each that waits and holds an active code (a resting one
            // that stays at rest just runs its rule).
            auto wake_bits = [&](int reach, int x, int i) __attribute__((always_inline)) {
                const int x1 = x + 1 < GRID_SIZE ? x + 1 : x, x2 = x + 2 < GRID_SIZE ? x + 2 : x;
                const unsigned wake = (unsigned)((check[x1] != 1) & test.active(map[x1])) << (i + 1) |
                                      (unsigned)((reach >= REACH_TWO) & (check[x2] != 1) & test.active(map[x2])) << (i + 2);
                return wake & in_level;
            };
            unsigned todo = waiting();
            while (todo != 0) {
                const int i = __builtin_ctz(todo);
                const int x = x0 + i;
                todo &= todo - 1;
                // A bit may be left from before the last rule (one that
                // reached no further than its own cell): a cell that rule
                // marked has had its turn.
                if (check[x] == 1)
                    continue;
                // The group's marks are written when it is done (no rule
                // reads them), so the next reading of the group is not held
                // up by a store into it.
                const int c = map[x];
                if (c == OBJ_PLAYER_DOOR) {
                    w.map.at(x, y) = OBJ_PLAYER;
                    w.living_count++;
                }
                // A player's turn may end the level, and the end is taken
                // from the world as it stands: the cells before this one
                // have had their turn.
                if (c == OBJ_PLAYER)
                    memset(check + x0, 1, (size_t)i + 1);
                // Most of a collapse: a diamond or boulder away from the
                // grid's edges falls, rolls or rests in place, and reaches
                // no further than its own cell.
                if (gravity && is_gravity_code(c) && (inner || (rests && x >= 1 && x + 1 < GRID_SIZE)) &&
                    gravity_cell(w, x, y, c))
                    continue;
                // Most of the rest: a monster.
                const int reach = is_monster_code(c) ? game_monster(w, x, y, c) : dispatch(w, x, y, c);
                if (reach == CELL_FINISHED)
                    return 1;
                if (reach == REACH_ANY) {
                    todo = waiting() & (i == GROUP - 1 ? 0 : ~((2u << i) - 1));
                    continue;
                }
                if (reach != REACH_NONE)
                    todo |= wake_bits(reach, x, i);
            }
            mark_group(check + x0, n);
        }
    }
    return 0;
}

int game_tick_main_pass(world &w)
{
    const int width = pass_w(w), h = pass_h(w);
    if (w.frame <= 59) {
        frozen_pass(w, width, h);
        return 0;
    }
    return w.mode_ID != BOMBERDASH ? main_pass<true>(w, width, h) : main_pass<false>(w, width, h);
}

int game_tick_main_pass()
{
    world_lists_refresh(game_world);
    int finished = game_tick_main_pass(game_world);
    world_sounds_play(game_world);
    return finished;
}

// One teleporter cell of the pass.
static void teleporter_cell(world &w, int x, int y, const teleporter_index &index)
{
    int c = w.map.at(x, y);
    int b = w.map_layer3.at(x, y);
    uint8_t &t = w.map_autoteleportertime.at(x, y);
    uint8_t &arrived = w.map_teleported.at(x, y);
    if (c != OBJ_FREE) {
        if (t >= autoteleportertime_max || arrived == 0) {
            teleport_object(w, x, y, &index);
            t = 0;
            arrived = 0;
        }
        t++;
    }
    // A bomb on a teleporter goes, unless it has just come in.
    if (b == OBJ_BOMB && arrived == 0) {
        bomb_cell_set(w, x, y, 1);
        bomb_fuse_set(w, x, y, 0);
    }
    if (c == OBJ_FREE) {
        t = 0;
        arrived = 0;
    }
}

void game_tick_teleporter_pass(world &w)
{
    // The pass moves objects and bombs only, never a teleporter, so the
    // cells and destinations listed at the level's start hold all through.
    world_lists_refresh(w);
    const teleporter_index &index = w.teleporter_destinations;
    if (w.teleporter_cells_num < 0) {
        scan_cells(w.map_layer2, OBJ_TELEPORTER, pass_w(w), pass_h(w),
                   [&](int x, int y) { teleporter_cell(w, x, y, index); });
        return;
    }
    for (int i = 0; i < w.teleporter_cells_num; i++) {
        const int cell = w.teleporter_cells[i];
        teleporter_cell(w, cell % GRID_SIZE, cell / GRID_SIZE, index);
    }
}

void game_tick_teleporter_pass()
{
    game_tick_teleporter_pass(game_world);
    world_sounds_play(game_world);
}

int game_tick_reload_if_empty(world &w)
{
    if (w.living_count != 0)
        return 0;
    // A player the pass skipped (an invulnerable one in a cell a blast had
    // already marked) still stands in the level and keeps its level score.
    const int width = pass_w(w), h = pass_h(w);
    for (int y = 0; y < h; y++) {
        const int16_t *row = w.map.row(y);
        for (int x = 0; x < width; x++)
            if (row[x] == OBJ_PLAYER) {
                int p = player_get_id(w, x, y);
                player_add_total_score(w, p, player_get_score(w, p));
            }
    }
    if (!is_game_world(w))
        return 1;
    tape_level_ended(TAPE_END_DEAD);
    world_sounds_play(w);
    if (game_tick_reload_level)
        game_tick_reload_level();
    return 1;
}

int game_tick_reload_if_empty() { return game_tick_reload_if_empty(game_world); }

int game_tick_simulate(world &w)
{
    w.sounds_num = 0;
    w.sounds_dropped = 0;
    if (is_game_world(w))
        moves_clear();
    game_tick_clear_check(w);
    world_lists_refresh(w);
    if (game_tick_main_pass(w))
        return TICK_LEVEL_FINISHED;
    game_tick_teleporter_pass(w);
    game_bomb_pass(w);
    if (game_tick_reload_if_empty(w))
        return TICK_RELOADED;
    return TICK_GO_ON;
}

int game_tick_simulate() { return game_tick_simulate(game_world); }

void game_tick_sounds_play() { world_sounds_play(game_world); }

int game_tick_step(const tick_input &in)
{
    tape_record_input(in);
    game_tick_input(in);
    int end = game_tick_simulate();
    if (end == TICK_GO_ON)
        tape_tick_done();
    return end;
}

void game_tick_frame_glide(int first)
{
    for (int p = 0; p < game_players_num && p < PLAYERS_MAX; p++)
        player_next_frame(p, first ? 1 : 0);
}

void game_tick_frame_done() { game_frame++; }
